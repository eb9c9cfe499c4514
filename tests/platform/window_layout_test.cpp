/*
 * Checks where a picture 640 pixels wide lands in a window and which picture pixel a window point
 * belongs to. The second test feeds the result of layOutPicture to pictureAt, so both must agree
 * on borders and scale. Whole multiples are carried in sx and sy; both are 0 when the picture
 * fills a 4:3 area instead, or when there is no window.
 */
#include "platform/window_layout.h"

#include <gtest/gtest.h>

namespace zolt::platform {
namespace {

TEST(WindowLayout, WholeMultiplesNearTheScreenShapeElseFourByThree) {
    struct Case {
        const char* name;
        int w, h, pictureH;
        bool smooth;
        PictureLayout want;
    };
    // Borders are half the leftover, rounded down: 1000 x 640 gives a width of 640 * 4 / 3 = 853,
    // and 147 / 2 puts x at 73.
    const Case cases[] = {
        {"exactly 2 x 3", 1280, 1050, 350, false, {0, 0, 1280, 1050, 2, 3}},
        {"full HD: 2 x 3 with borders", 1920, 1080, 350, false, {320, 15, 1280, 1050, 2, 3}},
        // 4 x 5 is nearer 4:3, but 4 x 6 is larger and within the slack.
        {"4K", 3840, 2160, 350, false, {640, 30, 2560, 2100, 4, 6}},
        {"1440p", 2560, 1440, 350, false, {320, 20, 1920, 1400, 3, 4}},
        {"the small screen", 1920, 1080, 200, false, {320, 40, 1280, 1000, 2, 5}},
        // 1 x 1 would be 640 x 350, far flatter than 4:3: the 4:3 area instead.
        {"too small for a true shape", 1000, 640, 350, false, {73, 0, 853, 640, 0, 0}},
        {"smooth fills 4:3", 1920, 1080, 350, true, {240, 0, 1440, 1080, 0, 0}},
        {"smooth, tall window", 800, 1000, 350, true, {0, 200, 800, 600, 0, 0}},
        {"no window", 0, 0, 350, false, {0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PictureLayout l = layOutPicture(c.w, c.h, 640, c.pictureH, c.smooth);
        EXPECT_EQ(l.x, c.want.x);
        EXPECT_EQ(l.y, c.want.y);
        EXPECT_EQ(l.w, c.want.w);
        EXPECT_EQ(l.h, c.want.h);
        EXPECT_EQ(l.sx, c.want.sx);
        EXPECT_EQ(l.sy, c.want.sy);
    }
}

TEST(WindowLayout, WindowPointsGiveThePixelTheyShow) {
    const PictureLayout l = layOutPicture(1920, 1080, 640, 350, false);  // 2 x 3 at 320, 15
    struct Case {
        int wx, wy;
        bool inside;
        int px, py;
    };
    // Each pixel covers 2 x 3 points, so (1599, 1064) is 1279 / 2 = 639 and 1049 / 3 = 349. The
    // right and bottom edges, 1600 and 1065, are already outside.
    const Case cases[] = {
        {320, 15, true, 0, 0},      {321, 17, true, 0, 0},   {322, 18, true, 1, 1},
        {1599, 1064, true, 639, 349}, {319, 500, false, 0, 0}, {1600, 500, false, 0, 0},
        {900, 14, false, 0, 0},     {900, 1065, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.wx) + "," + std::to_string(c.wy));
        int px = -1, py = -1;
        ASSERT_EQ(pictureAt(l, 640, 350, c.wx, c.wy, px, py), c.inside);
        if (!c.inside) continue;
        EXPECT_EQ(px, c.px);
        EXPECT_EQ(py, c.py);
    }
    // Not whole multiples: still the pixel nearest the point's centre, all of it inside.
    const PictureLayout f = layOutPicture(1000, 640, 640, 350, false);
    int px = 0, py = 0;
    // With 853 points for 640 pixels, the last point's centre falls at 852.5 * 640 / 853 = 639.6,
    // still pixel 639.
    ASSERT_TRUE(pictureAt(f, 640, 350, f.x + f.w - 1, f.y + f.h - 1, px, py));
    EXPECT_EQ(px, 639);
    EXPECT_EQ(py, 349);
}

}  // namespace
}  // namespace zolt::platform
