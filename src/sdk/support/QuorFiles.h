#pragma once

#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "sdk/support/QuorLogger.h"

namespace QuorUtils {

// Writing and deleting files for the SDK. The operations are static; the component only keeps one
// instance alive across scene loads.
class QuorFiles : public bs::Component {
public:
    static constexpr std::size_t kWriteBufferSize = 262144;

    static bs::Ref<QuorFiles> Instance;
    static QuorLogging::QuorLogger quorLogger;

    // Writes filePath + "/" + fileName with exactly the bytes of fileContent (UTF-8, no byte-order mark),
    // creating the folder first. A failure is thrown as std::runtime_error, without a log line.
    static void Create(const std::string& filePath, const std::string& fileName,
                       std::string_view fileContent);
    // Deletes the file if it exists; a missing file is reported as a warning.
    static void Delete(const std::string& path);

    void awake() override;
};

}  // namespace QuorUtils
