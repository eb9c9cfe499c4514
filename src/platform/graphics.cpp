// Placeholder implementation, replaced by the full framebuffer.
#include "platform/graphics.h"
#include "platform/display.h"
#include "platform/speaker.h"

namespace zolt::platform {

const uint32_t kEgaPalette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                  0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                  0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

Graphics::Graphics() { setMode(ScreenMode::Ega); }
Graphics::~Graphics() = default;
void Graphics::refuseMode(ScreenMode m, bool r) { refused_[static_cast<int>(m)] = r; }
bool Graphics::setMode(ScreenMode m) {
    if (refused_[static_cast<int>(m)]) return false;
    mode_ = m;
    height_ = m == ScreenMode::Ega ? 350 : 200;
    pixels_.assign(static_cast<size_t>(kWidth * height_), 0);
    shadow_.assign(kRows * kCols, ' ');
    touch();
    return true;
}
void Graphics::pset(int x, int y, int c) {
    if (x < 0 || y < 0 || x >= kWidth || y >= height_) return;
    pixels_[static_cast<size_t>(y * kWidth + x)] = static_cast<uint8_t>(c & 15);
    touch();
}
int Graphics::point(int x, int y) const {
    if (x < 0 || y < 0 || x >= kWidth || y >= height_) return -1;
    return pixels_[static_cast<size_t>(y * kWidth + x)];
}
void Graphics::line(int, int, int, int, int, uint16_t) {}
void Graphics::box(int, int, int, int, int, uint16_t) {}
void Graphics::fillBox(int, int, int, int, int) {}
void Graphics::circle(double, double, double, int, std::optional<double>, std::optional<double>,
                      std::optional<double>) {}
void Graphics::paint(int, int, int, int) {}
void Graphics::draw(std::string_view) {}
void Graphics::locate(int row, int col) {
    row_ = row;
    col_ = col;
}
void Graphics::setColor(int f, int b) {
    fg_ = f;
    if (b >= 0) bg_ = b;
}
void Graphics::print(std::string_view text) {
    for (char c : text) {
        if (col_ > kCols) newline();
        if (row_ >= 1 && row_ <= kRows) shadow_[(row_ - 1) * kCols + col_ - 1] = c;
        ++col_;
    }
    touch();
}
void Graphics::newline() {
    col_ = 1;
    if (row_ < 24) ++row_;
}
void Graphics::printAt(int row, int col, std::string_view text) {
    locate(row, col);
    print(text);
}
void Graphics::printAt(int row, int col, std::string_view text, int f) {
    setColor(f);
    printAt(row, col, text);
}
void Graphics::cls() {
    pixels_.assign(pixels_.size(), static_cast<uint8_t>(bg_));
    shadow_.assign(kRows * kCols, ' ');
    row_ = col_ = 1;
    touch();
}
unsigned char Graphics::cellChar(int row, int col) const {
    if (row < 1 || row > kRows || col < 1 || col > kCols) return ' ';
    return shadow_[(row - 1) * kCols + col - 1];
}
std::string Graphics::textRow(int row) const {
    std::string s;
    for (int c = 1; c <= kCols; ++c) s += static_cast<char>(cellChar(row, c));
    return s;
}
std::string Graphics::textDump() const {
    std::string s;
    for (int r = 1; r <= kRows; ++r) s += textRow(r) + "\n";
    return s;
}
bool Graphics::loadFont(std::string&) { return false; }
void Graphics::drawGlyph(int, int, unsigned char) {}
void Graphics::scrollUp() {}
bool savePng(const Graphics&, const std::string&, std::string& why) {
    why = "not yet";
    return false;
}
std::unique_ptr<Display> makeWindowDisplay(const std::string&, std::string& why) {
    why = "not yet";
    return nullptr;
}
}  // namespace zolt::platform
namespace zolt::platform {
std::unique_ptr<Speaker> makeAudioSpeaker() { return nullptr; }
}
