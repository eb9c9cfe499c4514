#pragma once
// List screens, paging, the list cursor and the status rows.
namespace zolt {

struct ScreenState {
    int pageFirst = 0;
};

}  // namespace zolt
