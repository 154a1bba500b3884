/*
 * Keeps boolean and integer settings in memory and mirrors them as one JSON object in a file. open
 * loads that file and starts the writer; from then on each change submits the whole object, so no
 * write depends on an earlier one. Results are collected by a frame hook, or sooner by the next
 * write, settle, flush or close. While readOnly_ is set or no folder is open, changes stay in
 * memory and the setters return false.
 */
#include "engine/settings/SettingsStore.h"

#include "engine/core/ResetRegistry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/frame/Director.h"
#include "engine/json/JsonDocument.h"

namespace engine {

namespace {

// load treats them differently: Missing is a normal first start, Unreadable leaves the file in
// place and stops saving, TooLarge moves the file aside.
enum class ReadResult { Read, Missing, Unreadable, TooLarge };

// Reads the whole file. Opens without blocking and checks the kind before reading, so that a
// named pipe or a device in the file's place cannot stall the start. `why` says what went wrong.
ReadResult readAll(const std::string& path, size_t maxBytes, std::string* out, std::string* why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        *why = std::strerror(errno);
        return errno == ENOENT ? ReadResult::Missing : ReadResult::Unreadable;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *why = S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a regular file";
        ::close(fd);
        return ReadResult::Unreadable;
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        *why = "larger than " + std::to_string(maxBytes) + " bytes";
        ::close(fd);
        return ReadResult::TooLarge;
    }
    char buffer[16 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *why = std::strerror(errno);
            ::close(fd);
            return ReadResult::Unreadable;
        }
        if (n == 0)
            break;
        // Checked again while reading, since the file can grow after fstat. A file of exactly
        // maxBytes passes.
        if (out->size() + static_cast<size_t>(n) > maxBytes) {
            *why = "larger than " + std::to_string(maxBytes) + " bytes";
            ::close(fd);
            return ReadResult::TooLarge;
        }
        out->append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return ReadResult::Read;
}

}  // namespace

SettingsStore* SettingsStore::getInstance() {
    // Nothing here deletes it, so its destructor doesn't run at exit; close or flush has to come
    // before then for the last writes.
    static SettingsStore* instance = new SettingsStore();
    return instance;
}

SettingsStore::~SettingsStore() {
    finishWrites();
}

void SettingsStore::finishWrites() {
    // Stopped first, so that the reports below cover its last writes. The hook goes too, because
    // it captures this.
    writer_.stop();
    reportFailures();
    reportWritten();
    Director::getInstance()->removeFrameHook(hookKey());
}

bool SettingsStore::open(const std::string& folder) {
    finishWrites();
    values_.clear();
    readOnly_ = false;
    folder_ = folder.empty() ? "." : folder;
    path_ = folder_ + "/" + kFileName;
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) {
        ENGINE_LOG_ERROR("settings: cannot make the folder \"%s\": %s; using the defaults",
                         folder_.c_str(), ec.message().c_str());
        readOnly_ = true;
        return false;
    }
    // What a program killed mid-write left; the temporary file of another program writing now
    // is locked and stays.
    if (const size_t stale = SettingsWriter::removeStaleTemporaries(folder_, kFileName))
        ENGINE_LOG_INFO("settings: removed %zu temporary file%s left by a write that never ended",
                        stale, stale == 1 ? "" : "s");
    // A false result doesn't by itself stop saving: after a damaged file was moved aside,
    // readOnly_ is still false and the writer starts.
    const bool loaded = load();
    if (!readOnly_)
        writer_.start();
    return loaded;
}

bool SettingsStore::settle() {
    if (writer_.busy())
        return false;
    reportFailures();
    reportWritten();
    return true;
}

void SettingsStore::close() {
    finishWrites();
    values_.clear();
    folder_.clear();
    path_.clear();
    readOnly_ = false;
}

// Adds to values_ without clearing it, which open has done. A missing file counts as success.
bool SettingsStore::load() {
    std::string text, why;
    switch (readAll(path_, kMaxFileBytes, &text, &why)) {
        case ReadResult::Read:
            break;
        case ReadResult::Missing:
            return true;  // a first start: the defaults
        case ReadResult::Unreadable:
            // Perhaps only for now (permissions, a failing disk): the player's progress stays in
            // the file, untouched, and this run keeps its changes in memory.
            ENGINE_LOG_ERROR(
                "settings: cannot read \"%s\" (%s); using the defaults for this run and leaving "
                "the file as it is",
                path_.c_str(), why.c_str());
            readOnly_ = true;
            return false;
        case ReadResult::TooLarge:
            keepAside(why);
            return false;
    }
    const JsonDocument doc = JsonDocument::parse(text);
    if (!doc.ok() || !doc.root().isObject()) {
        keepAside(doc.ok() ? "not a JSON object" : doc.error());
        return false;
    }
    const JsonValue root = doc.root();
    size_t ignored = 0;
    for (const std::string& key : root.keys()) {
        const JsonValue v = root[key];
        // An integer is taken only if it fits an int: 3000000000 cannot equal its asInt() and is
        // ignored. Ignored values are not in values_, so the next write leaves them out of the
        // file.
        if (v.isBool())
            values_[key] = v.asBool();
        else if (v.isInteger() && v.asInt64() == v.asInt())
            values_[key] = v.asInt();
        else
            ++ignored;
    }
    if (ignored > 0)
        ENGINE_LOG_WARN("settings: %zu values in \"%s\" are neither booleans nor integers; ignored",
                        ignored, path_.c_str());
    return true;
}

void SettingsStore::keepAside(const std::string& reason) {
    std::string aside = path_ + ".corrupt";
    std::error_code ec;
    // Takes the first free name: with ".corrupt" and ".corrupt-2" there, it is ".corrupt-3".
    for (int n = 2; std::filesystem::exists(aside, ec) && n < 1000; ++n)
        aside = path_ + ".corrupt-" + std::to_string(n);
    if (::rename(path_.c_str(), aside.c_str()) == 0) {
        ENGINE_LOG_ERROR(
            "settings: \"%s\" is unusable (%s); kept aside as \"%s\", using the "
            "defaults",
            path_.c_str(), reason.c_str(), aside.c_str());
    } else {
        // The next write would replace the file: stop writing rather than lose it.
        ENGINE_LOG_ERROR(
            "settings: \"%s\" is unusable (%s) and cannot be kept aside (%s); using "
            "the defaults without saving",
            path_.c_str(), reason.c_str(), std::strerror(errno));
        readOnly_ = true;
    }
}

bool SettingsStore::getBoolForKey(const std::string& key, bool fallback) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return fallback;
    // A value of the other type gives the fallback: a stored 1 does not read as true.
    const bool* b = std::get_if<bool>(&it->second);
    return b ? *b : fallback;
}

int SettingsStore::getIntegerForKey(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return fallback;
    const int* i = std::get_if<int>(&it->second);
    return i ? *i : fallback;
}

bool SettingsStore::setBoolForKey(const std::string& key, bool value) {
    // The value changes in memory even when write returns false.
    values_[key] = value;
    return write();
}

bool SettingsStore::setIntegerForKey(const std::string& key, int value) {
    values_[key] = value;
    return write();
}

bool SettingsStore::deleteValueForKey(const std::string& key) {
    values_.erase(key);
    return write();
}

bool SettingsStore::flush() {
    writer_.wait();
    reportFailures();
    reportWritten();
    // One good last write is enough, even after earlier failures, as each holds all the values.
    return !path_.empty() && !readOnly_ && !writer_.lastWriteFailed();
}

bool SettingsStore::write() {
    reportFailures();
    reportWritten();
    if (path_.empty() || readOnly_)
        return false;
    // An explicit object, so that an empty store gives {} and not null, which load would refuse
    // and move aside.
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        // std::get throws when the value is not an int, so a third kind of value would need its
        // own branch.
        if (const bool* b = std::get_if<bool>(&value))
            doc[key] = *b;
        else
            doc[key] = std::get<int>(value);
    }
    // The text is complete before it is handed over, so later changes to values_ don't reach a
    // pending write. Invalid UTF-8 in a key is replaced, where the default handler would throw.
    writer_.submit(folder_, path_,
                   doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
    // A failure is told on the frame loop, in a later frame.
    Director::getInstance()->addFrameHook(hookKey(), [this](float) {
        // Stays hooked until the writer is idle, then reports once and removes itself.
        if (writer_.busy())
            return;
        reportFailures();
        reportWritten();
        Director::getInstance()->removeFrameHook(hookKey());
    });
    return true;
}

void SettingsStore::reportFailures() {
    std::string why;
    const size_t failed = writer_.takeFailures(&why);
    if (failed == 1)
        ENGINE_LOG_ERROR("settings: %s; the values are kept for this run", why.c_str());
    else if (failed > 1)
        ENGINE_LOG_ERROR(
            "settings: %zu writes failed, the latest: %s; the values are kept for "
            "this run",
            failed, why.c_str());
}

void SettingsStore::reportWritten() {
    const uint64_t completed = writer_.completedWrites();
    if (completed == writtenReported_)
        return;
    // Stored before the call, so a hook that changes a setting doesn't come back here for the same
    // count.
    writtenReported_ = completed;
    if (writtenHook_)
        writtenHook_();
}

std::string SettingsStore::hookKey() const {
    char key[48];
    // The address gives each store its own hook; adding and removing must build the same key.
    std::snprintf(key, sizeof key, "engine.settings.%p", static_cast<const void*>(this));
    return key;
}

namespace {
// A reset closes the instance and doesn't delete it, so pointers from getInstance stay good and
// open can follow.
const ResetRegistry::Entry kReset(ResetStage::Services, "SettingsStore",
                                  [] { SettingsStore::getInstance()->close(); });
}  // namespace

}  // namespace engine
