#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace bs::test {

// Points the desktop plugin of every world started while it lives at a script of the test's own
// (through $BROADSIDE_PLUGIN_SCRIPT). Made without text, the script file does not exist.
class PluginScriptFile {
public:
    PluginScriptFile() : path_(makePath()) { ::setenv("BROADSIDE_PLUGIN_SCRIPT", path_.c_str(), 1); }
    explicit PluginScriptFile(const std::string& text) : PluginScriptFile() {
        std::ofstream(path_, std::ios::binary | std::ios::trunc) << text;
    }
    ~PluginScriptFile() {
        ::unsetenv("BROADSIDE_PLUGIN_SCRIPT");
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    PluginScriptFile(const PluginScriptFile&) = delete;
    PluginScriptFile& operator=(const PluginScriptFile&) = delete;

    const std::string& path() const { return path_; }

private:
    static std::string makePath() {
        static int serial = 0;
        return (std::filesystem::temp_directory_path() /
                ("broadside-plugin-script-" + std::to_string(::getpid()) + "-" + std::to_string(++serial) + ".json"))
            .string();
    }
    std::string path_;
};

}  // namespace bs::test
