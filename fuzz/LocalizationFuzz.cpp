#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "services/LocalizationReader.h"
#include "services/Localizator.h"
#include "services/TextCase.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

// The input is a main localization file, optionally followed by a NUL and an additional file. Whatever
// it holds, reading must not crash, a failed read leaves no strings, and localizing the input itself
// with the table read from it must keep every byte outside brackets.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto split = input.find('\0');
    const std::string main(input.substr(0, split));
    const std::optional<std::string> user =
        split == std::string_view::npos ? std::nullopt : std::optional<std::string>(input.substr(split + 1));

    LocalizationReader::Result r = LocalizationReader::import({"loc", main}, {{"user_loc", user}});
    if (r.failed) check(r.strings.empty());
    check(!r.errors.empty() || !r.failed);
    for (const auto& [key, translations] : r.strings)
        for (const auto& [language, text] : translations) check(!text.empty() || key.empty());

    Localizator::isDebugMode = false;
    Localizator::strings = std::move(r.strings);
    Localizator::IsInited = true;
    const std::string localized = Localizator::Localize(main);
    if (main.find('[') == std::string::npos) check(localized == main);

    const std::string upper = TextCase::upper(main);
    const std::string lower = TextCase::lower(main);
    check(TextCase::title(main).size() <= main.size() * 2 + 4);
    check(upper.size() <= main.size() * 2 + 4 && lower.size() <= main.size() * 2 + 4);
    return 0;
}
