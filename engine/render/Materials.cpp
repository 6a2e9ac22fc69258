// The material table: a lookup by name with the neutral grey for names it does not know.
#include "engine/render/Materials.h"

namespace bt {

void MaterialTable::Add(std::string name, MaterialLook look) { looks_[std::move(name)] = std::move(look); }

bool MaterialTable::Find(std::string_view name, MaterialLook* look) const {
    if (auto it = looks_.find(name); it != looks_.end()) {
        *look = it->second;
        return true;
    }
    MaterialLook grey;
    grey.color = {0.55f, 0.55f, 0.55f};
    grey.roughness = 0.6f;
    *look = grey;
    return name.empty() || name == "default";
}

}  // namespace bt
