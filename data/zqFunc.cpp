/*
 * Parses library function names built as a prefix, a base, an underscore, type tokens, an
 * underscore and a descriptor, and answers queries on those parts. Every query parses the object's
 * own text again through parseFunction or descrName, so nothing is cached and a change to the text
 * shows at the next call. Operand types and channel counts come from the tokens and then pass
 * through the virtual update hooks, which a subclass can override. The by-number overloads
 * type(int), channels(int) and plane(int) read the tokens without those hooks. Channel tokens are
 * taken off a copy of the descriptor one at a time by firstChanStr.
 */
#include "data/zqFunc.h"

#include <cstring>

namespace {

bool contains(const bqString& text, const char* what)
{
    return text.find(what, 0) != bqString::npos;
}

bool isChannelDigit(char c)
{
    return c >= '1' && c <= '4';
}

bool beginsWith(const bqString& text, const char* what)
{
    int n = (int)std::strlen(what);
    return text.length() >= n && std::strncmp(text.c_str(), what, n) == 0;
}

// Position of the first 'C' or 'P', whichever comes first; -1 when neither.
int firstChannelMark(const bqString& descr)
{
    for (int i = 0; i < descr.length(); ++i)
        if (descr[i] == 'C' || descr[i] == 'P')
            return i;
    return -1;
}

}  // namespace

// ---- free functions on texts ----

int lenOfType(bqString text)
{
    // Counts the leading digits, then needs one of u, s or f after them, plus an optional c. So
    // "32fc16s" gives 4 and "16s" gives 3, while "32" (digits to the end) or "Sfs" (no digits)
    // give 0.
    int i = 0;
    while (i < text.length() && text[i] >= '0' && text[i] <= '9')
        ++i;
    if (i == 0 || i == text.length())
        return 0;
    char c = text[i];
    if (c != 'u' && c != 's' && c != 'f')
        return 0;
    int n = i + 1;
    if (n < text.length() && text[n] == 'c')
        ++n;
    return n;
}

bqString firstType(bqString text)
{
    return text.substr(0, lenOfType(text));
}

bool isChannelIndex(int pos, bqString descr)
{
    // A pos of -1, as from a failed search, gives false here.
    return pos >= 0 && pos + 1 < descr.length() && isChannelDigit(descr[pos + 1]);
}

bqString firstChanStr(bqString& descr)
{
    if (descr.isEmpty())
        return bqString();
    // Takes the first C or P. When no channel digit follows it, the whole remaining descriptor is
    // dropped, so later calls on it return empty too.
    int pos = firstChannelMark(descr);
    if (!isChannelIndex(pos, descr)) {
        descr = "";
        return bqString();
    }
    // An A just before the mark joins the token: "AC4R" yields "AC4" and leaves "R" in descr.
    int start = (pos > 0 && descr[pos - 1] == 'A') ? pos - 1 : pos;
    int len = (start < pos) ? 3 : 2;
    bqString token = descr.substr(start, len);
    descr = descr.substr(start + len);
    // A plane letter later in the descriptor without a channel digit marks
    // the channels of this token as planes.
    for (int i = 0; i < descr.length(); ++i) {
        // With "C3P" the token "C3" is returned as "P3" and "P" stays in descr. With "C3P3"
        // nothing changes, because that P carries a digit.
        if (descr[i] == 'P' && !(i + 1 < descr.length() && isChannelDigit(descr[i + 1]))) {
            int c = token.find("C", 0);
            if (c != bqString::npos)
                token[c] = 'P';
            break;
        }
    }
    return token;
}

int numChannels(bqString token)
{
    if (token.isEmpty())
        return 0;
    // In alpha tokens the digit sits after the A: "AC4" gives 4 and "C3" gives 3. A missing digit
    // or one outside 0..4 gives 0.
    int at = (token[0] == 'A') ? 2 : 1;
    if (at >= token.length())
        return 0;
    int n = token[at] - '0';
    return (n >= 0 && n < 5) ? n : 0;
}

bool alphaChannel(bqString token)
{
    return token.length() > 0 && token[0] == 'A';
}

bool planeChannel(bqString token)
{
    if (token.isEmpty())
        return false;
    return token[0] == 'P' || (token[0] == 'A' && token.length() > 1 && token[1] == 'P');
}

// ---- construction ----

zqFunc::zqFunc() { }
zqFunc::zqFunc(const char* name) : bqString(name) { }
zqFunc::zqFunc(const bqString& name) : bqString(name) { }
zqFunc::zqFunc(const zqFunc& other) : bqString(other) { }
zqFunc& zqFunc::operator=(const zqFunc& other)
{
    bqString::operator=(other);
    return *this;
}
zqFunc::~zqFunc() { }

// ---- name parts ----

bqString zqFunc::prefix() const
{
    // Only these two four-letter prefixes are recognised. Any other name has an empty prefix, and
    // its base starts at the first character.
    if (beginsWith(*this, "tvks") || beginsWith(*this, "tvki"))
        return substr(0, 4);
    return bqString();
}

void zqFunc::parseFunction(bqString& base, bqString& types, bqString& descr) const
{
    base = "";
    types = "";
    descr = "";
    int k = prefix().length();
    // Looks for the first underscore that a type token follows and skips underscores inside the
    // base. So "tvksFoo_Bar_32f" gives base "Foo_Bar" and types "32f".
    int b = find("_", 0);
    while (b != npos && lenOfType(substr(b + 1)) == 0)
        b = find("_", b + 1);
    // With no such underscore the whole rest of the name is the base, and types and descr stay
    // empty.
    if (b == npos) {
        base = substr(k);
        return;
    }
    base = substr(k, b - k);
    // Everything after the next underscore, further underscores included, is the descriptor. For
    // example, "tvksMul_16u16s_Sfs" gives base "Mul", types "16u16s" and descr "Sfs".
    int next = find("_", b + 1);
    if (next == npos) {
        types = substr(b + 1);
    } else {
        types = substr(b + 1, next - b - 1);
        descr = substr(next + 1);
    }
}

void zqFunc::parseFunction(bqString& base, bqString& t1, bqString& t2, bqString& t3, bqString& descr) const
{
    bqString types;
    parseFunction(base, types, descr);
    // One token fills all three slots, and two tokens make the third equal to the second, so
    // "16u16s" gives 16u, 16s, 16s. An empty type part gives three empty tokens.
    t1 = firstType(types);
    if (t1.length() == types.length()) {
        t2 = t1;
        t3 = t1;
        return;
    }
    bqString rest = types.substr(t1.length());
    t2 = firstType(rest);
    if (t1.length() + t2.length() == types.length())
        t3 = t2;
    else
        t3 = firstType(rest.substr(t2.length()));
}

bqString zqFunc::baseName() const
{
    bqString base, types, descr;
    parseFunction(base, types, descr);
    return base;
}

bqString zqFunc::typeName() const
{
    bqString base, types, descr;
    parseFunction(base, types, descr);
    return types;
}

bqString zqFunc::descrName() const
{
    bqString base, types, descr;
    parseFunction(base, types, descr);
    return descr;
}

// ---- types ----

bqString zqFunc::typeToString(zqType t)
{
    const zqTypeInfo* info = zqFindType(t);
    return bqString(info ? info->text : "undef");
}

zqType zqFunc::stringToType(bqString text)
{
    // The table ends at the entry whose text is null. "1u" is taken as 8u only after the table has
    // no match, and any other unknown text gives zqTypeUndef.
    for (const zqTypeInfo* p = g_zqTypeTable; p->text; ++p)
        if (text == bqString(p->text))
            return p->code;
    if (text == bqString("1u"))
        return zqType8u;
    return zqTypeUndef;
}

int zqFunc::tvkType(zqType t)
{
    const zqTypeInfo* info = zqFindType(t);
    return info ? info->tvkType : 0;
}

void zqFunc::getTypes(zqType& src, zqType& src2, zqType& dst, zqType& dst2) const
{
    bqString base, t1, t2, t3, descr;
    parseFunction(base, t1, t2, t3, descr);
    // Source 1 comes from the first token and the destination from the last. Source 2 takes the
    // middle token only when it differs from the last: for "16u16s", src and src2 are 16u and dst
    // is 16s, while for "8u16s32f" src2 is 16s. dst2 starts equal to dst, and then the hook
    // adjusts all four.
    src = stringToType(t1);
    dst = stringToType(t3);
    src2 = (t2 == t3) ? stringToType(t1) : stringToType(t2);
    dst2 = dst;
    updateTypes(src, src2, dst, dst2);
}

zqType zqFunc::srcType() const
{
    return type(zqArgSrc);
}
zqType zqFunc::src2Type() const
{
    return type(zqArgSrc2);
}
zqType zqFunc::dstType() const
{
    return type(zqArgDst);
}
zqType zqFunc::dst2Type() const
{
    return type(zqArgDst2);
}

zqType zqFunc::type(zqArg arg) const
{
    zqType src, src2, dst, dst2;
    getTypes(src, src2, dst, dst2);
    switch (arg) {
    case zqArgSrc:
        return src;
    case zqArgSrc2:
        return src2;
    case zqArgDst:
        return dst;
    case zqArgDst2:
        return dst2;
    }
    return zqTypeUndef;
}

zqType zqFunc::type(int n) const
{
    // Slot 0 prefers a type spelled in the base name and falls back to slot 1. Slots 1 to 3 read
    // the raw tokens without updateTypes, so they can differ from type(zqArg).
    if (n == 0) {
        zqType t = typeFromBase();
        if (t != zqTypeUndef)
            return t;
        n = 1;
    }
    if (n < 1 || n > 3)
        return zqTypeUndef;
    bqString base, t1, t2, t3, descr;
    parseFunction(base, t1, t2, t3, descr);
    return stringToType(n == 1 ? t1 : n == 2 ? t2 : t3);
}

zqType zqFunc::typeFromBase() const
{
    // Complex spellings come before their real ones, so a base holding "64fc" is not read as 64f.
    // The first entry found anywhere in the base wins.
    static const char* const order[] = {"64fc", "64sc", "64s", "64f", "32fc", "32sc", "32u", "32s", "32f",
        "16sc", "16uc", "16u", "16s", "8sc", "8u", "8s"};
    bqString base = baseName();
    for (const char* t : order)
        if (contains(base, t))
            return stringToType(t);
    return zqTypeUndef;
}

void zqFunc::updateTypes(zqType& src, zqType& src2, zqType& dst, zqType& dst2) const
{
    // These are the default rules, keyed on prefix and base name. Functions with real results drop
    // the complex bit from dst, while RealToCplx and Goertz set it. For the tvki prefix, Sum and
    // Mean write 64f and Compare writes 8u. Each rule that changes dst sets dst2 to the same
    // value.
    bqString pre = prefix();
    bqString base = baseName();
    auto is = [&](const char* s) { return base == bqString(s); };
    if (pre == bqString("tvks")) {
        if (is("Real") || is("Imag") || is("Magnitude") || is("Phase") || is("CplxToReal")
            || is("CartToPolar"))
            dst2 = dst = dst & ~zqTypeComplex;
        if (is("PolarToCart"))
            src2 = src = src & ~zqTypeComplex;
        if (is("RealToCplx"))
            dst2 = dst = dst | zqTypeComplex;
        // A real dot product into a complex result reads its second source with dst's type.
        if (is("DotProd") && src == src2 && !zqIsComplex(src) && zqIsComplex(dst))
            src2 = dst;
        if (is("PowerSpectr"))
            dst2 = dst = dst & ~zqTypeComplex;
        // This check searches the whole name, because the types are not part of the base. The
        // second source takes the destination type, which is 16s for "16u16s".
        if (contains(*this, "Mul_16u16s"))
            src2 = dst;
        if (contains(*this, "Goertz"))
            dst2 = dst = dst | zqTypeComplex;
    } else if (pre == bqString("tvki")) {
        if (is("Sum") || is("Mean"))
            dst2 = dst = zqType64f;
        if (is("Copy"))
            src2 = zqType8u;
        if (is("Set"))
            src2 = zqType8u;
        if (contains(base, "Compare"))
            dst2 = dst = zqType8u;
    }
}

// ---- channels ----

void zqFunc::getChannelsName(bqString& src, bqString& dst) const
{
    // Two tokens are taken off one copy of the descriptor. "C3P3R" gives src "C3" and dst "P3",
    // while "AC4R" has one token, so both are "AC4".
    bqString descr = descrName();
    src = firstChanStr(descr);
    dst = firstChanStr(descr);
    if (dst.isEmpty())
        dst = src;
}

bqString zqFunc::srcChannelsName() const
{
    bqString src, dst;
    getChannelsName(src, dst);
    return src;
}

bqString zqFunc::dstChannelsName() const
{
    bqString src, dst;
    getChannelsName(src, dst);
    return dst;
}

bqString zqFunc::channelsName(zqArg arg) const
{
    bqString src, dst;
    getChannelsName(src, dst);
    if (arg == zqArgSrc || arg == zqArgSrc2)
        return src;
    if (arg == zqArgDst || arg == zqArgDst2)
        return dst;
    return bqString();
}

bqString zqFunc::channelsName(int n) const
{
    bqString src, dst;
    getChannelsName(src, dst);
    if (n == 1)
        return src;
    if (n == 2)
        return dst;
    return bqString();
}

void zqFunc::getChannels(int& src, int& dst) const
{
    bqString s, d;
    getChannelsName(s, d);  // d is already a copy of s when there is no second token
    src = numChannels(s);
    dst = numChannels(d);
    updateChannels(src, dst);
}

void zqFunc::updateChannels(int& /*src*/, int& dst) const
{
    // A Compare result counts as one channel, whatever the descriptor says.
    if (prefix() == bqString("tvki") && contains(baseName(), "Compare"))
        dst = 1;
}

int zqFunc::srcChannels() const
{
    int s, d;
    getChannels(s, d);
    return s;
}

int zqFunc::dstChannels() const
{
    int s, d;
    getChannels(s, d);
    return d;
}

int zqFunc::channels(zqArg arg) const
{
    int s, d;
    getChannels(s, d);
    if (arg == zqArgSrc || arg == zqArgSrc2)
        return s;
    if (arg == zqArgDst || arg == zqArgDst2)
        return d;
    // A selector outside the four operands counts as one channel.
    return 1;
}

int zqFunc::channels(int n) const
{
    // Reads the token's count directly, without updateChannels; no token gives 0.
    if (n == 1 || n == 2)
        return numChannels(channelsName(n));
    return 1;
}

void zqFunc::getAlpha(bool& src, bool& dst) const
{
    bqString s, d;
    getChannelsName(s, d);
    src = alphaChannel(s);
    dst = alphaChannel(d);
}

bool zqFunc::srcAlpha() const
{
    bool s, d;
    getAlpha(s, d);
    return s;
}

bool zqFunc::dstAlpha() const
{
    bool s, d;
    getAlpha(s, d);
    return d;
}

bool zqFunc::alpha(zqArg arg) const
{
    bool s, d;
    getAlpha(s, d);
    if (arg == zqArgSrc || arg == zqArgSrc2)
        return s;
    if (arg == zqArgDst || arg == zqArgDst2)
        return d;
    return false;
}

bool zqFunc::alpha(int n) const
{
    if (n == 1 || n == 2)
        return alphaChannel(channelsName(n));
    return false;
}

void zqFunc::getPlanes(bool& src, bool& dst) const
{
    bqString descr = descrName();
    // Looks at the first C and the first P anywhere in the descriptor, not at the tokens. No P
    // means neither side is planar, and a P with no C means both are. Otherwise the letter that
    // comes first gives the source's layout, so "C3P3R" gives an interleaved source and a planar
    // destination.
    int c = descr.find("C", 0);
    int p = descr.find("P", 0);
    if (p == npos) {
        src = dst = false;
    } else if (c == npos) {
        src = dst = true;
    } else if (c < p) {
        src = false;
        dst = true;
    } else {
        src = true;
        dst = false;
    }
    updatePlanes(src, dst);
}

void zqFunc::updatePlanes(bool&, bool&) const { }

bool zqFunc::srcPlane() const
{
    bool s, d;
    getPlanes(s, d);
    return s;
}

bool zqFunc::dstPlane() const
{
    bool s, d;
    getPlanes(s, d);
    return d;
}

bool zqFunc::plane(zqArg arg) const
{
    bool s, d;
    getPlanes(s, d);
    if (arg == zqArgSrc || arg == zqArgSrc2)
        return s;
    if (arg == zqArgDst || arg == zqArgDst2)
        return d;
    return false;
}

bool zqFunc::plane(int n) const
{
    // Uses the token's own letter, so it can differ from plane(zqArg), which follows the letter
    // positions.
    if (n == 1 || n == 2)
        return planeChannel(channelsName(n));
    return false;
}

int zqFunc::tvkChannels(int n) const
{
    static const char* const names[]
        = {"C0", "C1", "C2", "C3", "C4", "P2", "P3", "P4", "AC1", "AC4", "A0C4", "AP4"};
    // Returns the position of the channel token in this list. A token not in the list, an empty
    // one, or an n other than 1 or 2 gives 0, the same as "C0".
    bqString name = (n == 1 || n == 2) ? channelsName(n) : bqString();
    for (int i = 0; i < 12; ++i)
        if (name == bqString(names[i]))
            return i;
    return 0;
}

// ---- options ----

bool zqFunc::roi() const
{
    // Each option is a plain letter or text search anywhere in the descriptor.
    return contains(descrName(), "R");
}
bool zqFunc::scale() const
{
    return contains(descrName(), "Sfs");
}
bool zqFunc::mask() const
{
    return contains(descrName(), "M");
}
bool zqFunc::inplace() const
{
    return contains(descrName(), "I");
}

bool zqFunc::coi() const
{
    bqString d = descrName();
    // True when any C lacks a channel digit after it. In "C3CR", for example, the second C is
    // followed by R.
    for (int i = 0; i < d.length(); ++i) {
        if (d[i] != 'C')
            continue;
        if (i + 1 == d.length() || !isChannelDigit(d[i + 1]))
            return true;
    }
    return false;
}

// ---- order ----

int zqFunc::compare(zqFunc other) const
{
    // Names sort first by prefix plus base text, then by their first type tokens, then by
    // descriptor.
    int r = (prefix() + baseName()).compare(other.prefix() + other.baseName());
    if (r != 0)
        return r;
    r = compareTypes(typeName(), other.typeName());
    if (r != 0)
        return r;
    return compareDescr(descrName(), other.descrName());
}

int zqFunc::compareTypes(bqString l, bqString r)
{
    // Only the first type token of each side is compared, and an empty token sorts first.
    // Otherwise the codes without the complex bit decide, and for equal real codes the real type
    // comes before its complex one.
    bqString tl = firstType(l), tr = firstType(r);
    if (tl.isEmpty() && tr.isEmpty())
        return 0;
    if (tl.isEmpty())
        return -1;
    if (tr.isEmpty())
        return 1;
    zqType a = stringToType(tl), b = stringToType(tr);
    zqType ra = a & ~zqTypeComplex, rb = b & ~zqTypeComplex;
    if (ra != rb)
        return ra - rb;
    return (a & zqTypeComplex) - (b & zqTypeComplex);
}

int zqFunc::compareDescr(bqString l, bqString r)
{
    // An in-place descriptor (any I) sorts after one that is not in place. Among the rest,
    // "AC4..." follows a descriptor starting with C, and all other pairs compare as text.
    bool li = contains(l, "I"), ri = contains(r, "I");
    if (li && !ri)
        return 1;
    if (!li && ri)
        return -1;
    if (beginsWith(l, "AC4") && beginsWith(r, "C"))
        return 1;
    if (beginsWith(l, "C") && beginsWith(r, "AC4"))
        return -1;
    return l.compare(r);
}
