#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace zs {

// A weak identity: slot index plus generation. Freeing a slot bumps its
// generation, so an id of a freed object never matches again, even when the
// slot is reused.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 = empty id
    constexpr bool operator==(const ObjectId&) const = default;
    constexpr bool empty() const { return generation == 0; }
};

// Base of every scene object and component. Copying an Object never copies
// its identity: a copy gets a fresh id when it is registered.
class Object {
public:
    Object() = default;
    Object(const Object&) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() = default;

    ObjectId id() const { return id_; }
    // True from the destroy call until the object is freed at the frame's flush.
    bool isDestroying() const { return destroying_; }
    // Grows with every registration: later objects have larger serials.
    uint64_t creationSerial() const { return serial_; }

private:
    friend class Registry;
    friend class Engine;
    ObjectId id_{};
    uint64_t serial_ = 0;
    bool destroying_ = false;
};

// The slot table that every handle is checked against.
class Registry {
public:
    static ObjectId add(Object* object);
    static ObjectId reserve();
    static void assign(ObjectId id, Object* object);
    static void remove(ObjectId id);
    static Object* get(ObjectId id) {
        auto& s = slots();
        if (id.index >= s.size()) return nullptr;
        const Slot& slot = s[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    static std::size_t liveCount();

    // While a template is being copied, ids inside the copied subtree map to
    // their copies; handles copied meanwhile follow the map.
    using RemapTable = std::unordered_map<uint32_t, ObjectId>;
    static ObjectId remapped(ObjectId id) {
        const RemapTable* table = remapTable_;
        if (!table || id.empty()) return id;
        auto it = table->find(id.index);
        if (it == table->end()) return id;
        return get(id) ? it->second : id;
    }
    static void setRemapTable(const RemapTable* table) { remapTable_ = table; }

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    static std::vector<Slot>& slots();
    static std::vector<uint32_t>& freeList();
    static inline const RemapTable* remapTable_ = nullptr;
    static inline uint64_t nextSerial_ = 1;
};

}  // namespace zs
