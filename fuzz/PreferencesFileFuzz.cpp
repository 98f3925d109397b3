/*
 * Writes the input as a preferences file, opens it, reads and sets a few values, saves, and traps
 * if a second open does not return the values just set. The directory is made once and emptied
 * before each input, so no file from an earlier one can affect the result.
 */
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/storage/PreferencesFile.h"

// Any bytes as the preferences file: opening keeps what it can read, and a save after it always comes
// back whole on the next open.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string dir = [] {
        bs::Log::setEchoToStderr(false);
        std::string pattern = (std::filesystem::temp_directory_path() / "bs-fuzz-prefs-XXXXXX").string();
        return std::string(::mkdtemp(pattern.data()));
    }();
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove(e.path(), ec);
    const std::string path = dir + "/prefs.json";
    {
        // The inner scope closes the stream, so the bytes are on file before prefs opens it.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    bs::PreferencesFile prefs(path);
    (void)prefs.getInt("coins");
    (void)prefs.getString("name");
    (void)prefs.getFloat("volume");
    prefs.setInt("fuzz.int", -7);
    // At most 64 bytes of the input. The check below compares with what prefs itself holds, not
    // with these raw bytes.
    prefs.setString("fuzz.text", std::string(reinterpret_cast<const char*>(data), size < 64 ? size : 64));
    // 0.25 is exact in binary, so the check can use plain equality.
    prefs.setFloat("fuzz.float", 0.25f);
    // The round trip is only promised after a successful save.
    if (!prefs.save()) return 0;
    const bs::PreferencesFile again(path);
    if (again.getInt("fuzz.int") != -7 || again.getFloat("fuzz.float") != 0.25f ||
        again.getString("fuzz.text") != prefs.getString("fuzz.text"))
        __builtin_trap();
    return 0;
}
