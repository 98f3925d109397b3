/*
 * Writes whole files into folders created on demand, deletes single files, and keeps one component
 * instance alive across scene loads. The file operations are static and never touch Instance, so
 * they don't depend on awake having run.
 */
#include "sdk/support/QuorFiles.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "platform/core/Engine.h"

namespace QuorUtils {

bs::Ref<QuorFiles> QuorFiles::Instance;
QuorLogging::QuorLogger QuorFiles::quorLogger = QuorLogging::QuorLogger::GetInstance("QuorFiles: ");

void QuorFiles::Create(const std::string& filePath, const std::string& fileName,
                       std::string_view fileContent) {
    const std::string path = filePath + "/" + fileName;
    std::error_code error;
    if (!std::filesystem::exists(filePath, error)) {
        std::filesystem::create_directories(filePath, error);
        if (error) throw std::runtime_error("Cannot create the folder " + filePath + ": " + error.message());
    }
    std::unique_ptr<char[]> buffer(new char[kWriteBufferSize]);
    std::ofstream out;
    // The buffer is handed over before open, since a file stream may ignore it afterwards, and is
    // declared before the stream so that it outlives it.
    out.rdbuf()->pubsetbuf(buffer.get(), kWriteBufferSize);
    out.open(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("Cannot open " + path + ": " + std::strerror(errno));
    out.write(fileContent.data(), static_cast<std::streamsize>(fileContent.size()));
    out.close();
    // close flushes what is still buffered, so a full disk may show up only at this point.
    if (!out) throw std::runtime_error("Cannot write " + path);
    quorLogger.Log("Created file: " + path);
}

void QuorFiles::Delete(const std::string& path) {
    std::error_code error;
    // A folder, or a path whose status can't be read, counts as not found too.
    if (std::filesystem::is_regular_file(path, error)) {
        std::filesystem::remove(path);
        quorLogger.Log(path + " deleted successfully!");
        return;
    }
    quorLogger.LogWarning(path + " not found!");
}

void QuorFiles::awake() {
    // A later duplicate removes its whole game object and leaves Instance as it was.
    if (Instance && Instance.get() != this) {
        bs::destroy(gameObject());
        return;
    }
    Instance = this;
    bs::Engine::current().dontDestroyOnLoad(gameObject());
}

}  // namespace QuorUtils
