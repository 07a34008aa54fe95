/*
 * Turns layout JSON into a node tree with its animation manager, or refuses it as a whole. The
 * text is parsed and its top-level fields checked, then the sequences are registered by name and
 * length, the nodes are built, and the callback keys are resolved. That order is needed because
 * node timelines refer to sequences and callbacks may be resolved on the root. Failures along the
 * way collect in one ReadErrors, and refuse() logs the first. Members are assigned, listeners
 * called and an automatic sequence started only after the last check has passed.
 */
#include "engine/layout/LayoutReader.h"

#include <rapidjson/error/en.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/layout/LayoutFields.h"
#include "engine/layout/LayoutOwner.h"
#include "engine/layout/NodeBuilder.h"
#include "engine/storage/Files.h"

namespace engine::layout {

namespace {

using detail::Fields;
using detail::ReadErrors;

constexpr int kFormatVersion = 1;

// Line and column of a byte offset, for parse errors.
std::string positionOf(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// First pass over "sequences": names and lengths, so that node timelines can refer to them.
bool readSequences(const rapidjson::Value* list, AnimationManager& manager,
                   std::vector<const rapidjson::Value*>& callbackLists, ReadErrors& errors) {
    // The field is optional; without it the file simply has no sequences.
    if (!list) return true;
    if (!list->IsArray()) return errors.fail("sequences", "must be an array");
    for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
        const std::string where = "sequences[" + std::to_string(i) + "]";
        const rapidjson::Value& item = (*list)[i];
        if (!item.IsObject()) return errors.fail(where, "must be an object");
        Fields f(item, where, errors);
        std::optional<std::string> name;
        std::optional<double> duration;
        f.string("name", name);
        f.seconds("duration", duration);
        const rapidjson::Value* callbacks = f.take("callbacks");
        // This runs before the checks for required fields, so a name of the wrong type is reported
        // as that and not as missing.
        if (!f.finish()) return false;
        if (!name || name->empty()) return f.fail("needs a \"name\"");
        if (!duration) return f.fail("needs a \"duration\" in seconds");
        // Sequences are looked up by name and the first match wins, so a second one with the same
        // name could never be reached.
        if (manager.hasSequence(*name)) return f.fail("a second sequence named '" + *name + "'");
        AnimationSequence sequence;
        sequence.name = *name;
        sequence.duration = *duration;
        manager.addSequence(std::move(sequence));
        // Pushed even when null, so that entry i here belongs to sequence i in the manager;
        // readCallbacks() depends on that pairing. The pointers lead into the parsed document,
        // which must stay alive until then.
        callbackLists.push_back(callbacks);
    }
    return true;
}

// Second pass, once the root exists: callback keys resolved on it (or the owner).
bool readCallbacks(const std::vector<const rapidjson::Value*>& callbackLists, AnimationManager& manager,
                   detail::BuildContext& context) {
    ReadErrors& errors = context.errors;
    const std::vector<std::string> names = manager.getSequenceNames();
    for (std::size_t s = 0; s < names.size(); ++s) {
        const rapidjson::Value* list = callbackLists[s];
        if (!list) continue;
        // The name came from the manager itself, so the lookup finds it. The reference holds
        // because no sequence is added during this pass.
        AnimationSequence& sequence = *manager.findSequence(names[s]);
        const std::string base = "sequences[" + std::to_string(s) + "].callbacks";
        if (!list->IsArray()) return errors.fail(base, "must be an array");
        for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
            const std::string where = base + "[" + std::to_string(i) + "]";
            const rapidjson::Value& item = (*list)[i];
            if (!item.IsObject()) return errors.fail(where, "must be an object");
            Fields f(item, where, errors);
            std::optional<double> time;
            std::optional<std::string> selector;
            f.seconds("time", time);
            f.string("selector", selector);
            if (!f.finish()) return false;
            if (!time || !selector) return f.fail("needs \"time\" and \"selector\"");
            // The small tolerance admits a key meant for the very end whose time was rounded
            // slightly past the duration.
            if (*time > sequence.duration + 1e-6)
                return f.fail("time " + std::to_string(*time) + " lies outside the sequence");
            auto handler = context.resolveCallFunc(*selector);
            if (!handler) return f.fail("no callback named '" + *selector + "'");
            sequence.callbacks.push_back({*time, *selector, std::move(handler)});
        }
        // Playback walks the callbacks with an index that only moves forward, so they must be in
        // time order. The stable sort keeps keys with equal times in the order the file lists
        // them.
        std::stable_sort(sequence.callbacks.begin(), sequence.callbacks.end(),
                         [](const CallbackKey& a, const CallbackKey& b) { return a.time < b.time; });
    }
    return true;
}

}  // namespace

LayoutReader* LayoutReader::create(NodeLoaderLibrary* library) {
    return createWithInit<LayoutReader>([&](LayoutReader& r) { return r.initWithLibrary(library); });
}

bool LayoutReader::initWithLibrary(NodeLoaderLibrary* library) {
    // Reading dereferences the library without another check, so a reader must not come into being
    // without one.
    if (!library) return false;
    mLibrary = library;
    return true;
}

// Only a name with neither a slash nor a dot is expanded: "Shop" becomes "layout/Shop.json", while
// "ui/Shop" is returned as it is, with no extension added.
std::string LayoutReader::pathForLayout(const std::string& file) {
    if (file.find('/') == std::string::npos && file.find('.') == std::string::npos)
        return "layout/" + file + ".json";
    return file;
}

Node* LayoutReader::readNodeGraphFromFile(const std::string& file, Ref* owner) {
    const std::string path = pathForLayout(file);
    const std::optional<std::string> text = Files::getInstance().readString(path);
    if (!text) {
        log(LogLevel::Error, "layout '" + path + "': cannot be read");
        return nullptr;
    }
    return readNodeGraphFromString(*text, path, owner);
}

Node* LayoutReader::readNodeGraphFromString(std::string_view json, const std::string& sourceName,
                                            Ref* owner) {
    ReadErrors errors;
    errors.source = sourceName;
    // Expects a failure to have been recorded already, since it logs the first one; the null
    // result lets each check return it directly.
    auto refuse = [&]() -> Node* {
        log(LogLevel::Error, "layout '" + sourceName + "' refused: " + errors.first);
        return nullptr;
    };

    rapidjson::Document doc;
    // Iterative parsing: a deeply nested file gives an error, not a stack overflow.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (doc.HasParseError()) {
        errors.fail(positionOf(json, doc.GetErrorOffset()),
                    std::string("malformed JSON: ") + rapidjson::GetParseError_En(doc.GetParseError()));
        return refuse();
    }
    if (!doc.IsObject()) {
        errors.fail("", "the file must hold a JSON object");
        return refuse();
    }

    RefPtr<AnimationManager> manager(AnimationManager::create());
    Fields top(doc, "", errors);
    std::optional<int> format;
    std::optional<std::string> autoPlay;
    // The range is wider than the one supported version, so that a file with format 2 gets the
    // message about versions below instead of one about the range. A file without the field is
    // accepted.
    top.integer("format", format, 1, 1000);
    top.string("autoPlay", autoPlay);
    const rapidjson::Value* rootValue = top.take("root");
    const rapidjson::Value* sequences = top.take("sequences");
    if (!top.finish()) return refuse();
    if (format && *format != kFormatVersion) {
        errors.fail("format",
                    "version " + std::to_string(*format) + " is not " + std::to_string(kFormatVersion));
        return refuse();
    }
    if (!rootValue) {
        errors.fail("", "no \"root\" node");
        return refuse();
    }

    std::vector<const rapidjson::Value*> callbackLists;
    if (!readSequences(sequences, *manager, callbackLists, errors)) return refuse();
    // Checked before any node is built, because the sequence names are already complete at this
    // point.
    if (autoPlay && !manager->hasSequence(*autoPlay)) {
        errors.fail("autoPlay", "no sequence named '" + *autoPlay + "'");
        return refuse();
    }

    detail::BuildContext context{errors, *mLibrary, *manager, owner};
    // The reference keeps the tree alive through the steps below, which call into code outside
    // this reader.
    RefPtr<Node> root(detail::buildNode(*rootValue, "root", context, 0));
    if (!root) return refuse();
    if (!readCallbacks(callbackLists, *manager, context)) return refuse();

    // From here on nothing fails: the owner and the nodes may be told.
    for (const auto& [name, node] : context.members) {
        if (!context.assignMember(name, node))
            log(LogLevel::Warning, "layout '" + sourceName + "': nobody takes the member '" + name + "'");
    }
    // Members were assigned in the loop above, so a listener can already use them. The manager has
    // no root yet, so a sequence started on it from here would be refused.
    for (const auto& [node, loader] : context.loaded) {
        if (auto* listener = dynamic_cast<NodeLoaderListener*>(node)) listener->onNodeLoaded(node, loader);
    }
    manager->setRootNode(root.get());
    if (autoPlay) manager->setAutoPlaySequenceName(*autoPlay);
    // Replaced only on success, so a refused file leaves the previous manager available. If that
    // one is still playing, its timer holds its own reference.
    mAnimationManager = manager;
    // This comes last because a sequence needs the root set above; its values at time 0 are
    // applied before the caller sees the tree.
    if (autoPlay) manager->runAnimationsForSequenceNamed(*autoPlay);
    // The local reference ends here and the autorelease pool keeps the node only for a while, so
    // the caller must retain it or add it to a parent.
    return root.get();
}

}  // namespace engine::layout
