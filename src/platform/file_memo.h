#pragma once
// What a reader made of a file's bytes, kept with those bytes: reading the same bytes again
// takes what was made of them instead of reading them anew. The maps are read at every change
// of view and almost never change; any other bytes (an edited file, another file) are simply
// read, and the oldest entry makes room for them.
#include <any>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zolt::platform {

class FileMemo {
  public:
    static constexpr size_t kKept = 24;
    // Bytes kept at most, besides the newest entry: a station that looks through many large
    // maps keeps the recent ones, not all of them.
    static constexpr size_t kKeptBytes = 4u << 20;

    // What the reader `kind` made of exactly these bytes, or null.
    template <typename T>
    const T* find(std::string_view kind, std::string_view bytes) const {
        for (const auto& e : entries_)
            if (e.kind == kind && e.bytes.size() == bytes.size() && e.bytes == bytes)
                return std::any_cast<T>(&e.made);
        return nullptr;
    }
    // Keeps what `kind` made of the bytes, in place of what it made of them before.
    template <typename T>
    const T& keep(std::string_view kind, std::string_view bytes, T made) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->kind == kind && it->bytes.size() == bytes.size() && it->bytes == bytes) {
                bytes_ -= it->bytes.size();
                entries_.erase(it);
                break;
            }
        while (!entries_.empty() &&
               (entries_.size() >= kKept || bytes_ + bytes.size() > kKeptBytes)) {
            bytes_ -= entries_.front().bytes.size();
            entries_.erase(entries_.begin());
        }
        entries_.push_back({std::string(kind), std::string(bytes), std::any(std::move(made))});
        bytes_ += bytes.size();
        return *std::any_cast<T>(&entries_.back().made);
    }
    size_t size() const { return entries_.size(); }
    size_t bytes() const { return bytes_; }

  private:
    struct Entry {
        std::string kind, bytes;
        std::any made;
    };
    std::vector<Entry> entries_;
    size_t bytes_ = 0;
};

}  // namespace zolt::platform
