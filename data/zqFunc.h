// zqFunc: a library function name that answers questions about its parts:
// prefix, base name, type tokens, descriptor, operand types and channels.
#pragma once
#include "support/bqString.h"
#include "data/zqType.h"

// Operand selectors.
enum zqArg { zqArgSrc = 1, zqArgSrc2 = 2, zqArgDst = 4, zqArgDst2 = 8 };

// Length of the type token at the start of a text ("32f", "16sc"); 0 when
// the text does not begin with one.
int lenOfType(bqString text);
// The type token at the start of a text, or the empty text.
bqString firstType(bqString text);
// True when a channel digit 1..4 follows position pos of descr.
bool isChannelIndex(int pos, bqString descr);
// Takes the next channel token ("C3", "P3", "AC4") off the descriptor.
bqString firstChanStr(bqString& descr);
int numChannels(bqString token);
bool alphaChannel(bqString token);
bool planeChannel(bqString token);

class zqFunc : public bqString {
public:
    zqFunc();
    zqFunc(const char* name);
    zqFunc(const bqString& name);
    zqFunc(const zqFunc& other);
    zqFunc& operator=(const zqFunc& other);
    virtual ~zqFunc();

    // Hooks that adjust what the queries derive from the name.
    virtual void updateTypes(zqType& src, zqType& src2, zqType& dst, zqType& dst2) const;
    virtual void updateChannels(int& src, int& dst) const;
    virtual void updatePlanes(bool& src, bool& dst) const;

    // Parts of the name.
    bqString prefix() const;
    bqString baseName() const;
    bqString typeName() const;
    bqString descrName() const;
    void parseFunction(bqString& base, bqString& types, bqString& descr) const;
    void parseFunction(bqString& base, bqString& t1, bqString& t2, bqString& t3, bqString& descr) const;

    // Operand types.
    void getTypes(zqType& src, zqType& src2, zqType& dst, zqType& dst2) const;
    zqType srcType() const;
    zqType src2Type() const;
    zqType dstType() const;
    zqType dst2Type() const;
    zqType type(zqArg arg) const;
    zqType type(int n) const;
    zqType typeFromBase() const;

    static bqString typeToString(zqType t);
    static zqType stringToType(bqString text);
    static int tvkType(zqType t);

    // Channels and options of image-style descriptors.
    void getChannelsName(bqString& src, bqString& dst) const;
    bqString srcChannelsName() const;
    bqString dstChannelsName() const;
    bqString channelsName(zqArg arg) const;
    bqString channelsName(int n) const;

    void getChannels(int& src, int& dst) const;
    int srcChannels() const;
    int dstChannels() const;
    int channels(zqArg arg) const;
    int channels(int n) const;

    void getAlpha(bool& src, bool& dst) const;
    bool srcAlpha() const;
    bool dstAlpha() const;
    bool alpha(zqArg arg) const;
    bool alpha(int n) const;

    void getPlanes(bool& src, bool& dst) const;
    bool srcPlane() const;
    bool dstPlane() const;
    bool plane(zqArg arg) const;
    bool plane(int n) const;

    int tvkChannels(int n) const;

    bool roi() const;
    bool scale() const;
    bool mask() const;
    bool inplace() const;
    bool coi() const;

    // Order of names: prefix and base name, then types, then descriptor.
    int compare(zqFunc other) const;
    static int compareTypes(bqString l, bqString r);
    static int compareDescr(bqString l, bqString r);
};
