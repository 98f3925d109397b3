#pragma once

#include <initializer_list>
#include <string>

namespace bs {

// Renames a damaged file to "<path>.corrupt-<n>" (the first n from 1 that is free for the file and each
// of its companions) and moves its companion files ("<path><suffix>") along with it, so nothing is lost
// and a fresh file can take its place. Returns the new path, or an empty string when the file could not
// be moved.
std::string moveFileAside(const std::string& path, std::initializer_list<const char*> companionSuffixes = {});

}  // namespace bs
