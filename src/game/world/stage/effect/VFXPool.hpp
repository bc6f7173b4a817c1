#pragma once
// The instances of one visual effect. A request hands out the first hidden
// instance in the order they were made, or makes one more as a child of the
// pool object when every instance is in use. Hiding an instance gives it back.
//
//   pool->InitPool(templ);
//   engine::Object* effect = pool->GetPoolItem(); // shown
//   effect->SetActive(false);                     // back in the pool
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Document.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"

namespace game {

class VFXPool : public engine::Component {
public:
    // Sets the template and starts an empty list.
    void InitPool(engine::TemplateRef templ);
    // A shown instance; nothing when the pool has no template.
    engine::Object* GetPoolItem();

    const engine::TemplateRef& ItemTemplate() const { return _itemTemplate; }
    // Every instance made so far, in order of making (destroyed ones test as absent).
    const std::vector<engine::Ref<engine::Object>>& Items() const { return _itemList; }

private:
    engine::TemplateRef _itemTemplate;
    std::vector<engine::Ref<engine::Object>> _itemList;
};

} // namespace game
