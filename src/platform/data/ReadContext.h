#pragma once
// What a field reader needs: where it is (for errors), how to reach assets, and a place
// to queue reference look-ups that can only run once the whole file is built.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/ContentError.h"

namespace Platform {

class AssetRegistry;
class GameObject;

class ReadContext {
public:
    ReadContext(std::string file, std::vector<ContentError>& errors, const AssetRegistry* assets)
        : _file(std::move(file)), _errors(errors), _assets(assets) {}

    const std::string& File() const { return _file; }
    const AssetRegistry* Assets() const { return _assets; }

    void Push(std::string_view segment) { _path.emplace_back(segment); }
    void Push(std::size_t index) { _path.push_back(std::to_string(index)); }
    void Pop() { _path.pop_back(); }
    std::string Path() const;
    void Error(std::string message);
    bool Failed() const { return _errorCount > 0; }

    // The content folder, for checks that a named file exists (empty: not known, and
    // such checks are skipped).
    std::filesystem::path contentDir;

    // Resolves an object path of the file being read ("Canvas/Overlay"); set by the
    // loader for the tree being built.
    std::function<GameObject*(std::string_view)> resolveObject;
    // Runs the queued look-ups; each records its own errors with the path it was read at.
    void Defer(std::function<void(ReadContext&)> fixup);
    void RunDeferred();

private:
    std::string _file;
    std::vector<ContentError>& _errors;
    const AssetRegistry* _assets;
    std::vector<std::string> _path;
    struct Pending {
        std::vector<std::string> path;
        std::function<void(ReadContext&)> fn;
    };
    std::vector<Pending> _deferred;
    int _errorCount = 0;
};

// Pushes a path segment for the scope of a read.
struct ScopedPath {
    ReadContext& ctx;
    template <typename S>
    ScopedPath(ReadContext& c, S segment) : ctx(c) {
        ctx.Push(segment);
    }
    ~ScopedPath() { ctx.Pop(); }
};

}  // namespace Platform
