#include "lists/table_ops.h"

#include "forms/text.h"

namespace zolt {

std::string stationKey(std::string_view call) {
    return padTo(call, 10);
}

}  // namespace zolt
