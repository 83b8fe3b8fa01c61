// Build-time tool: decodes one of the committed icon PNGs into raw 8-bit RGBA
// rows, so that the program carries its window icons as pixels and never
// loads an image library at start-up.
//   icon_pixels IN.png OUT.rgba SIZE
#include <FL/Fl_PNG_Image.H>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: icon_pixels IN.png OUT.rgba SIZE\n");
        return 2;
    }
    Fl_PNG_Image image(argv[1]);
    const int size = std::atoi(argv[3]);
    if (image.fail() != 0 || image.w() != size || image.h() != size || image.count() != 1 || image.d() < 1) {
        std::fprintf(stderr, "icon_pixels: %s is no %d-pixel square PNG\n", argv[1], size);
        return 1;
    }
    const int depth = image.d();
    const int lineBytes = image.ld() != 0 ? image.ld() : image.w() * depth;
    const auto* rows = reinterpret_cast<const unsigned char*>(image.data()[0]);
    std::vector<unsigned char> rgba;
    for (int y = 0; y < image.h(); ++y) {
        for (int x = 0; x < image.w(); ++x) {
            const unsigned char* p = rows + y * lineBytes + x * depth;
            const bool gray = depth < 3;
            rgba.push_back(p[0]);
            rgba.push_back(gray ? p[0] : p[1]);
            rgba.push_back(gray ? p[0] : p[2]);
            rgba.push_back(depth == 4 ? p[3] : depth == 2 ? p[1] : 255);
        }
    }
    FILE* out = std::fopen(argv[2], "wb");
    if (out == nullptr) return 1;
    const bool written = std::fwrite(rgba.data(), 1, rgba.size(), out) == rgba.size();
    return std::fclose(out) == 0 && written ? 0 : 1;
}
