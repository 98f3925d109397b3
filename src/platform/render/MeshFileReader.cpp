/*
 * Turns OBJ text into a triangle list. readFile() checks the size, loads the whole file and hands
 * it to parse(), which goes line by line, collecting positions, colours and normals that later
 * faces refer to by index. Faces may name only what was read before them. The result is built
 * aside and moved to the caller at the end, so a failure leaves the output mesh untouched.
 */
#include "platform/render/MeshFileReader.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

namespace bs {
namespace {

bool number(std::string_view token, float& out) {
    const char* end = token.data() + token.size();
    auto [p, ec] = std::from_chars(token.data(), end, out);
    // The whole token must be consumed, so "1.5x" fails. from_chars accepts "inf" and "nan", hence
    // the finite check.
    return ec == std::errc() && p == end && std::isfinite(out);
}

// The pieces are views into the caller's line and last only as long as its text does.
std::vector<std::string_view> split(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// A 1-based (or negative, from the end) index into a list of `count`; -1 when outside it.
long resolve(std::string_view token, std::size_t count) {
    long v = 0;
    auto [p, ec] = std::from_chars(token.data(), token.data() + token.size(), v);
    if (ec != std::errc() || p != token.data() + token.size() || v == 0) return -1;
    const long n = static_cast<long>(count);
    // With a count of 5, "1" gives 0 and "-1" gives 4, while "6" and "-6" fall outside and give
    // -1.
    const long i = v > 0 ? v - 1 : n + v;
    return i >= 0 && i < n ? i : -1;
}

}  // namespace

bool MeshFileReader::readFile(const std::string& path, MeshData& out, std::string& error) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        error = "cannot open the mesh file " + path;
        return false;
    }
    // The stream was opened at its end, so the position is the size. It is checked before the
    // buffer is allocated; a negative value means the position could not be read.
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<std::size_t>(size) > kMaxFileBytes) {
        error = "the mesh file " + path + " is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
        return false;
    }
    in.seekg(0);
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), size);
    if (!parse(text, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool MeshFileReader::parse(const std::string& text, MeshData& out, std::string& error) {
    std::vector<Vec3> positions, normals;
    std::vector<Color> colors;
    MeshData m;
    std::istringstream lines(text);
    std::string raw;
    int lineNo = 0;
    // Captures lineNo by reference, so the message names the line being read at the time of the
    // call.
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(lines, raw)) {
        ++lineNo;
        std::string_view line(raw);
        if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const auto t = split(line);
        if (t.empty()) continue;
        if (t[0] == "v") {
            // The counts include the keyword: 4 tokens for a bare position, 7 with a colour.
            if (t.size() != 4 && t.size() != 7) return fail("a vertex needs 3 coordinates (and optionally 3 colours)");
            // The last three values default to white when the line gives no colour.
            float f[6] = {0, 0, 0, 1, 1, 1};
            for (std::size_t k = 1; k < t.size(); ++k)
                if (!number(t[k], f[k - 1])) return fail("\"" + std::string(t[k]) + "\" is not a finite number");
            positions.emplace_back(f[0], f[1], f[2]);
            // One colour goes in per position, so the same index serves both lists.
            colors.push_back({f[3], f[4], f[5], 1.f});
        } else if (t[0] == "vn") {
            if (t.size() != 4) return fail("a normal needs 3 coordinates");
            float f[3];
            for (std::size_t k = 1; k < 4; ++k)
                if (!number(t[k], f[k - 1])) return fail("\"" + std::string(t[k]) + "\" is not a finite number");
            const Vec3 n(f[0], f[1], f[2]);
            const float len = glm::length(n);
            // A normal too short to normalize becomes straight up instead of dividing by nearly
            // zero.
            normals.push_back(len > 1e-12f ? n / len : Vec3(0, 1, 0));
        } else if (t[0] == "f") {
            if (t.size() < 4) return fail("a face needs at least 3 corners");
            struct Corner {
                long p, n;
            };
            std::vector<Corner> corners;
            for (std::size_t k = 1; k < t.size(); ++k) {
                const std::string_view c = t[k];
                const auto s1 = c.find('/');
                const long p = resolve(c.substr(0, s1), positions.size());
                if (p < 0) return fail("the corner \"" + std::string(c) + "\" names no vertex read so far");
                // -1 stands for "no normal given" and later selects the face normal.
                long n = -1;
                if (s1 != std::string_view::npos) {
                    const auto s2 = c.find('/', s1 + 1);
                    // Only text after a second slash is a normal: "1//3" and "1/2/3" both name
                    // normal 3, while "1/2" and "1/2/" name none. The middle index is skipped
                    // without being checked.
                    if (s2 != std::string_view::npos && s2 + 1 < c.size()) {
                        n = resolve(c.substr(s2 + 1), normals.size());
                        if (n < 0) return fail("the corner \"" + std::string(c) + "\" names no normal read so far");
                    }
                }
                corners.push_back({p, n});
            }
            // Corners 0 to 4 give the triangles 0-1-2, 0-2-3 and 0-3-4. A fan from the first
            // corner suits convex faces. The file's winding is kept as it is.
            for (std::size_t k = 1; k + 1 < corners.size(); ++k) {
                const Corner tri[3] = {corners[0], corners[k], corners[k + 1]};
                const Vec3 a = positions[static_cast<std::size_t>(tri[0].p)];
                const Vec3 b = positions[static_cast<std::size_t>(tri[1].p)];
                const Vec3 c = positions[static_cast<std::size_t>(tri[2].p)];
                Vec3 face = glm::cross(b - a, c - a);
                const float len = glm::length(face);
                // A zero-area triangle stays in the mesh, with an upward normal.
                face = len > 1e-12f ? face / len : Vec3(0, 1, 0);
                const auto base = static_cast<std::uint32_t>(m.vertices.size());
                // The choice of normal is made per corner, so one face can mix given normals with
                // the triangle's own.
                for (const Corner& q : tri)
                    m.vertices.push_back({positions[static_cast<std::size_t>(q.p)],
                                          q.n >= 0 ? normals[static_cast<std::size_t>(q.n)] : face,
                                          colors[static_cast<std::size_t>(q.p)]});
                m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
            }
        }
    }
    // Positions alone do not make a mesh; this error concerns the whole text and so carries no
    // line number.
    if (m.indices.empty()) {
        error = "no faces";
        return false;
    }
    out = std::move(m);
    return true;
}

}  // namespace bs
