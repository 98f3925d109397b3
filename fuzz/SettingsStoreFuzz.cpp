#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/storage/SettingsStore.h"

// Any bytes as the settings database: opening reads what it can (a damaged file is moved aside), every
// entry read back has its type, and a write afterwards reaches the file and survives a reopen.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string dir = [] {
        bs::Log::setEchoToStderr(false);
        std::string pattern = (std::filesystem::temp_directory_path() / "bs-fuzz-settings-XXXXXX").string();
        return std::string(::mkdtemp(pattern.data()));
    }();
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove(e.path(), ec);
    const std::string path = dir + "/settings.sqlite3";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        bs::SettingsStore store(path);
        for (const std::string& key : store.keys()) {
            switch (store.entryType(key)) {
                case bs::SettingType::Int: (void)store.getInt(key); break;
                case bs::SettingType::Float: (void)store.getFloat(key); break;
                case bs::SettingType::String: (void)store.getString(key); break;
                case bs::SettingType::None: __builtin_trap();
            }
        }
        store.setInt("fuzz", 7);
        if (!store.persistent()) return 0;
    }
    const bs::SettingsStore again(path);
    if (again.getInt("fuzz", 0) != 7) __builtin_trap();
    return 0;
}
