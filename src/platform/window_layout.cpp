#include "platform/window_layout.h"

#include <cmath>

namespace zolt::platform {

namespace {
constexpr double kShape = 4.0 / 3;
// How far a whole-multiple picture may stray from 4:3: the factors 2 across and 3 down of the
// 640 x 350 screen are 9% off.
const double kShapeSlack = std::log(1.12);

PictureLayout fourByThree(int w, int h) {
    PictureLayout l{0, 0, w, h, 0, 0};
    if (w * 3 > h * 4) {
        l.w = h * 4 / 3;
        l.x = (w - l.w) / 2;
    } else {
        l.h = w * 3 / 4;
        l.y = (h - l.h) / 2;
    }
    return l;
}
}  // namespace

PictureLayout layOutPicture(int windowW, int windowH, int pictureW, int pictureH, bool smooth) {
    if (windowW <= 0 || windowH <= 0 || pictureW <= 0 || pictureH <= 0) return {};
    if (!smooth) {
        long best = 0;
        PictureLayout pick;
        for (int sx = windowW / pictureW; sx >= 1; --sx) {
            for (int sy = windowH / pictureH; sy >= 1; --sy) {
                const double shape = double(sx * pictureW) / (sy * pictureH);
                if (std::fabs(std::log(shape / kShape)) > kShapeSlack) continue;
                const long area = long(sx * pictureW) * (sy * pictureH);
                if (area <= best) continue;
                best = area;
                pick = {(windowW - sx * pictureW) / 2, (windowH - sy * pictureH) / 2,
                        sx * pictureW, sy * pictureH, sx, sy};
            }
        }
        if (best > 0) return pick;
    }
    return fourByThree(windowW, windowH);
}

bool pictureAt(const PictureLayout& l, int pictureW, int pictureH, int wx, int wy, int& px,
               int& py) {
    if (l.w <= 0 || l.h <= 0 || wx < l.x || wy < l.y || wx >= l.x + l.w || wy >= l.y + l.h)
        return false;
    // The same rounding as the drawing: window pixel d shows picture pixel (2d + 1) p / 2w.
    px = static_cast<int>((2LL * (wx - l.x) + 1) * pictureW / (2LL * l.w));
    py = static_cast<int>((2LL * (wy - l.y) + 1) * pictureH / (2LL * l.h));
    return true;
}

}  // namespace zolt::platform
