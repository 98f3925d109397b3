/*
 * Reads and overwrites whole files as raw bytes, so tests can compare or plant contents without
 * newline translation.
 */
#pragma once

#include <fstream>
#include <sstream>
#include <string>

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}
