#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bs {

// The analytics events the plugin received, queued in a SQLite file (WAL journal) as a real analytics
// plugin keeps them until it can send them: one row per event with its name, its parameters as a JSON
// object, the plugin's clock in seconds and the session. Every start of the plugin is a new session.
//
// A damaged file is moved aside ("<file>.corrupt-<n>") and a new queue started; when no file can be
// written the queue lives in memory and says so in the log. Nothing here throws.
class DesktopAnalyticsQueue {
public:
    struct Row {
        std::int64_t id = 0;
        std::int64_t session = 0;
        double time = 0;
        std::string name;
        std::string parameters;
    };

    explicit DesktopAnalyticsQueue(const std::string& path);
    ~DesktopAnalyticsQueue();
    DesktopAnalyticsQueue(const DesktopAnalyticsQueue&) = delete;
    DesktopAnalyticsQueue& operator=(const DesktopAnalyticsQueue&) = delete;

    const std::string& path() const;
    bool persistent() const;
    std::int64_t session() const;

    // False (with an error in the log) when the row could not be written.
    bool append(const std::string& name, const std::string& parametersJson, double time);

    // Every row of the queue, oldest first (this queue's rows, also when it lives in memory).
    std::vector<Row> rows() const;
    // Every row of the file at `path`, read without changing it; empty when it cannot be read.
    static std::vector<Row> readFile(const std::string& path);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bs
