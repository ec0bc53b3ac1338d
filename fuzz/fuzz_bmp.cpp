// The BMP reader on any file.  Invariants:
//   - load either refuses the file or fills an image of the header's width
//     and height whose every pixel can be read (the sanitizers check that
//     each one lies inside the image's block);
//   - a refused file leaves no memory block behind in the allocator's
//     registry, and an image that is released leaves none either.

#include <cstdlib>
#include <string>

#include "fuzz/fuzzCheck.h"
#include "image/zqBmpFile.h"
#include "image/zqImage.h"
#include "support/bqMalloc.h"

namespace {

int registeredBlocks()
{
    int n = 0, size = 0;
    void* owner = nullptr;
    for (void* p = bqMallocFirst(&size, &owner); p; p = bqMallocNext(&size, &owner))
        ++n;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::scratchFile("bmp", fuzz::bytes(data, size));
    const int blocksBefore = registeredBlocks();
    {
        zqImage image;
        zqBmpFile reader(&image);
        const bool loaded = reader.load(bqString(path.c_str()), -1);
        if (loaded) {
            const int width = std::abs(reader.m_infoHeader.biWidth);
            const int height = std::abs(reader.m_infoHeader.biHeight);
            FUZZ_CHECK(image.width() == width && image.height() == height);
            FUZZ_CHECK(image.channels() >= 1 && image.channels() <= 4);
            double sum = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    for (int c = 0; c < image.channels(); ++c) {
                        double v = image.getImageAt(x, y, c);
                        FUZZ_CHECK(v >= 0 && v <= 255);
                        sum += v;
                    }
            (void)sum;
        } else {
            FUZZ_CHECK(registeredBlocks() == blocksBefore);
        }
        image.deleteVector();
    }
    FUZZ_CHECK(registeredBlocks() == blocksBefore);
    fuzz::removeFile(path);
    return 0;
}
