#pragma once
// Backup files of the old, count-prefixed layout rewritten in the line-tagged layout.
#include <string>
#include <string_view>

namespace zolt::bkconvert {

inline constexpr int kMaxLatest = 80;      // LATEST lines kept for the heard-row labels
inline constexpr int kMaxHourSlots = 100;  // hour slots of the heard table
inline constexpr long kMaxListLines = 65535;

// Reads the old layout from `input` and returns the new one (lines ending CR LF). Reading past
// the end gives empty lines and zeros, so a short file still converts completely. False with
// `refusal` set (naming `fileName`) when the file needs more than the working tables hold.
bool convertOldBackup(std::string_view input, const std::string& fileName, std::string& output,
                      std::string& refusal);

}  // namespace zolt::bkconvert
