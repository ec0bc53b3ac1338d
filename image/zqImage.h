// zqImage: a two-dimensional data object for image-processing operands.
// A picture of width x height pixels with one to four channels of one
// element type, stored interleaved in one block or as one plane per
// channel.  Every row is padded to the row step; the fills work row by row
// and never touch the padding.  The channel layout is kept in the type
// text: "_8u_C3", "_16s_P3", "_32f_AC4".
#pragma once
#include "data/zqVector.h"

// Channel string of a layout: "A" for four channels, then "P" (planar) or
// "C" (interleaved), then the channel count: C1, C3, AC4, P3.
bqString channelString(int channels, bool planar);

// Text forms of the library's point and rectangle records: "(x,y)" and
// "(x,y)wxh".  Reading splits the text at " {}()," (and "x" for a
// rectangle); missing words give 0, and the text's error flag tells
// whether all fields converted (and a rectangle's sides are at least 1).
bqString& operator<<(bqString& text, TvkiPoint point);
bqString& operator<<(bqString& text, TvkiRect rect);
TvkiPoint& operator<<(TvkiPoint& point, bqString& text);
TvkiRect& operator<<(TvkiRect& rect, bqString& text);

class zqImage : public zqVector {
public:
    zqImage();
    zqImage(zqType type, int channels, bool planar);
    ~zqImage() override;

    // ---- overrides of zqVector ----
    int objectSize() const override;
    bqString objectInfo() const override;
    bool reserveCopy() override;
    bool setReservedCopy() override;
    void deleteVector() override;
    void setConst() override;
    void setConst(double re, double im) override;
    void setConst_64s(long long re, long long im) override;
    void setJaehne() override;
    void setJaehne(double magnitude) override;
    void setSequence(double first, double last) override;
    void setSequence(double first, double last, double step, bool wrap) override;
    void setRandom() override;
    void setRandom(double a, double b) override;
    using zqVector::setRandom;
    bqString getString() const override;
    int size() const override;
    void setIndex(int i, SetMode mode, double a, double b) override;
    double getIndex(int i) const override;
    void getIndex(int i, double& re, double& im) const override;
    const void* getDataConst() const override;

    // ---- added virtual operations ----
    virtual void setImageAt(int x, int y, int c, double re, double im);
    virtual void getImageAt(int x, int y, int c, double& re, double& im) const;
    virtual double getImageAt(int x, int y, int c) const;
    virtual int numItems() const;
    virtual int numActualItems() const;
    virtual void setIndex(int x, int y, int c, SetMode mode, double a, double b);
    virtual void getIndex(int x, int y, int c, double& re, double& im) const;
    virtual double getIndex(int x, int y, int c) const;

    // ---- set-up ----
    // Empties the image and chooses its element type and channel layout.
    void init(zqType type, int channels, bool planar);
    // A step of 0 or less means the computed step; bytes 0 means step x
    // height (interleaved only).  False, with a message, when the geometry
    // cannot be held or the memory cannot be had.
    bool createImage(int width, int height, int step, int align, bool alignFirstPlaneOnly, int bytes);
    bool createImage(TvkiSize size, int step, int align, bool alignFirstPlaneOnly, int bytes);
    bool createVector(int width, int height, SetMode mode, double a, double b);
    bool createVector(TvkiSize size, SetMode mode, double a, double b);
    bool createImageExt(int width, int height, int, int, SetMode mode, double a, double b);
    bool createImageExt(TvkiSize size, int, int, SetMode mode, double a, double b);
    bool createVectorExt(int width, int height, int, SetMode mode, double a, double b);
    bool createVectorExt(TvkiSize size, int, SetMode mode, double a, double b);
    // Reads a BMP file into the image.
    bool loadImage(bqString fileName, int align);
    static bool canLoadImage() { return true; }

    // ---- layout read from a type text ----
    static bool isPlane(zqFunc text);
    static int numChannels(zqFunc text);
    // Like numChannels, but an alpha channel is not counted.
    static int numActualChannels(zqFunc text);
    // Row step of a width: pixel bytes of a row (of one plane) rounded up
    // to BQ_ALIGN_DEF; 0 when that does not fit an int.
    static int step(zqFunc text, int width);

    bool isPlane() const { return isPlane(m_typeText); }
    int channels() const { return numChannels(m_typeText); }
    int width() const { return m_imageWidth; }
    int height() const { return m_imageHeight; }
    // The row step in use: the stored one, else the computed one.
    int rowStep() const;
    // Elements per row: width (planar) or width x channels.
    int getRowLen() const;
    // Rows: height x channels (planar planes follow one another) or height.
    int getNumRows() const;

    // ---- addressing (no bounds checks: coordinates lie inside) ----
    void* getRowPointer(int row);
    const void* getRowPointer(int row) const;
    using zqVector::getPointerAt;
    void* getPointerAt(int x, int y, int c);
    const void* getPointerAt(int x, int y, int c) const;

    void setPlanePtrs();
    // Cuts the image's own block into planes (planar images only).
    bool setPlaneArray();

    // ---- fields ----
    int m_imageWidth;
    int m_imageHeight;
    int m_rowStep;
    zqVector m_planes[4];
    void* m_planePtr[4];
    Tvk8u** m_planePtr8u;
    Tvk16u** m_planePtr16u;
    Tvk32u** m_planePtr32u;
    Tvk64u** m_planePtr64u;
    Tvk8s** m_planePtr8s;
    Tvk16s** m_planePtr16s;
    Tvk32s** m_planePtr32s;
    Tvk64s** m_planePtr64s;
    Tvk8sc** m_planePtr8sc;
    Tvk16sc** m_planePtr16sc;
    Tvk16uc** m_planePtr16uc;
    Tvk32sc** m_planePtr32sc;
    Tvk64sc** m_planePtr64sc;
    Tvk32f** m_planePtr32f;
    Tvk64f** m_planePtr64f;
    Tvk32fc** m_planePtr32fc;
    Tvk64fc** m_planePtr64fc;

private:
    void clearPlaneAliases();
    // Bytes of one plane: row step x height.
    long long planeBytes() const;
};
