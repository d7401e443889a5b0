/*
 * Hands out slots in a shared table and recycles them through a free list. An id can be reserved
 * first and bound to its object later by assign; until then a lookup gives null.
 */
#include "platform/object/object.h"

#include <cassert>

namespace zs {

std::vector<Registry::Slot>& Registry::slots() {
    static std::vector<Slot> s(1);  // slot 0 is never used, so index 0 + gen 0 stays empty
    return s;
}

std::vector<uint32_t>& Registry::freeList() {
    static std::vector<uint32_t> f;
    return f;
}

ObjectId Registry::reserve() {
    auto& s = slots();
    auto& f = freeList();
    uint32_t index;
    if (!f.empty()) {
        index = f.back();
        f.pop_back();
    } else {
        index = static_cast<uint32_t>(s.size());
        s.push_back({});
    }
    s[index].object = nullptr;
    return {index, s[index].generation};
}

void Registry::assign(ObjectId id, Object* object) {
    auto& s = slots();
    assert(id.index < s.size() && s[id.index].generation == id.generation);
    s[id.index].object = object;
    object->id_ = id;
    // The serial comes from assign, not reserve, so it follows the order of binding.
    object->serial_ = nextSerial_++;
}

ObjectId Registry::add(Object* object) {
    ObjectId id = reserve();
    assign(id, object);
    return id;
}

void Registry::remove(ObjectId id) {
    auto& s = slots();
    // A stale id stops here, so removing twice cannot put one slot on the free list twice.
    if (id.index >= s.size() || s[id.index].generation != id.generation) return;
    s[id.index].object = nullptr;
    // Wrapping past the largest value skips 0, which marks an empty id.
    if (++s[id.index].generation == 0) s[id.index].generation = 1;
    freeList().push_back(id.index);
}

std::size_t Registry::liveCount() {
    size_t n = 0;
    for (const Slot& slot : slots())
        if (slot.object) ++n;
    return n;
}

}  // namespace zs
