// zqBmpFile: reads an uncompressed Windows bitmap into a zqImage of 8u
// elements.  Palette-indexed pixels (1, 4, 8 bits) are expanded into grey
// or blue-green-red bytes, direct-colour pixels (16, 24, 32 bits) are
// copied as they stand.  The file is outside input: every size is computed
// in 64 bits and bounded, every read is checked, and no header value can
// make the reader touch memory outside its buffers.
#pragma once
#include <cstdint>
#include <cstdio>

#include "support/bqString.h"
#include "data/zqType.h"

class zqImage;

#pragma pack(push, 1)
struct tagBITMAPFILEHEADER {
    uint16_t bfType;
    uint32_t bfSize;
    uint16_t bfReserved1;
    uint16_t bfReserved2;
    uint32_t bfOffBits;
};

struct tagBITMAPINFOHEADER {
    uint32_t biSize;
    int32_t biWidth;
    int32_t biHeight;
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression;
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
};
#pragma pack(pop)

static_assert(sizeof(tagBITMAPFILEHEADER) == 14, "file header is 14 bytes");
static_assert(sizeof(tagBITMAPINFOHEADER) == 40, "information header is 40 bytes");

// Reverse the byte order of every field in place.
void reverseFileHeader(tagBITMAPFILEHEADER* header);
void reverseInfoHeader(tagBITMAPINFOHEADER* header);

class zqBmpFile {
public:
    explicit zqBmpFile(zqImage* image);
    virtual ~zqBmpFile();

    // Reads the whole file into the image; align goes to createImage.
    bool load(bqString fileName, int align);
    // Reads and checks the two headers only.
    bool readInfoHeader(bqString fileName);
    // The header checks, then the image.
    bool CreateImage(int align);

    // Header checks: true, or false after their message.
    bool ValidFileHeader(bool& swapped);
    bool ValidCompression();
    bool SetImageWidth(int& width);
    bool SetImageHeight(int& height);
    bool SetImageType(zqType& type);
    bool SetImagePlane(bool& planar);
    bool SetImageChannels(int& channels);

    // Writes "--- Can't load file <name>: <text>" at level 1; always false.
    bool error(bqString text);

    int GetPaletteNum() const;
    bool IsGrayPalette() const;
    // Bytes per row in the file (rows padded to 4 bytes) and of all rows.
    long long GetDataStep() const;
    long long GetDataSize() const;
    // True for palette-indexed data (uncompressed, at most 8 bits).
    bool IsCompressed() const;

    // Expands palette-indexed rows of GetDataStep() bytes each.
    bool SetImageData(const unsigned char* data);
    void SetPixel(unsigned char index, unsigned char* row, int x);

    zqImage* m_pImage;
    bqString m_fileName;
    tagBITMAPFILEHEADER m_fileHeader;
    tagBITMAPINFOHEADER m_infoHeader;
    unsigned char m_palette[256][4];

private:
    bool SetImageData_1(const unsigned char* data);
    bool SetImageData_4(const unsigned char* data);
    bool SetImageData_8(const unsigned char* data);
    bool SetPaletteRows(const unsigned char* data, int bits);
    bool readHeaders(std::FILE* file);
    bool readDirectColour(std::FILE* file);
    // Pixel bytes the file holds after bfOffBits while load runs, else -1:
    // a header that promises more is refused before the image is made.
    long long m_available;
    // Channels of the image being filled, for SetPixel.
    int m_channels;
};
