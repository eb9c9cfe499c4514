#pragma once
// Where the station's picture lies in a window of any size, and which picture pixel a point
// of the window shows.
namespace zolt::platform {

struct PictureLayout {
    int x = 0, y = 0, w = 0, h = 0;  // the picture's place in the window, in window pixels
    int sx = 0, sy = 0;              // window pixels per picture pixel; 0 when not whole
};

// Sharp (the default): whole multiples across and down, as large as the window holds while
// the shape stays within 12% of the 4:3 screen modelled, centred with black borders. A window
// too small for any such multiple, or `smooth`, gets the largest 4:3 area instead.
PictureLayout layOutPicture(int windowW, int windowH, int pictureW, int pictureH, bool smooth);

// The picture pixel under window point (wx, wy); false when the point is on a border.
bool pictureAt(const PictureLayout& l, int pictureW, int pictureH, int wx, int wy, int& px,
               int& py);

}  // namespace zolt::platform
