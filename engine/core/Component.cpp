// Component accessors and the class name used in log lines.
#include "engine/core/Component.h"

#include <cstdlib>
#include <typeinfo>

#include <cxxabi.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace bt {

// Turns a component's runtime type into its log name, reaches the transform, scene and app through
// the owning object, and hands changes of the enabled flag to the scene, which answers with
// OnEnable or OnDisable.
std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    // The demangler allocates with malloc, so the buffer is released with free, which also accepts
    // the null of a failed call.
    std::free(demangled);
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

Transform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return owner_->scene(); }
App& Component::app() const { return owner_->scene().app(); }

void Component::SetEnabled(bool on) {
    if (enabled == on) return;
    enabled = on;
    // During teardown the scene sends the final OnDisable itself.
    if (owner_ && !destroyed_ && !owner_->MarkedForDestroy()) owner_->scene().RefreshEnabled(*owner_);
}

bool Component::IsActiveAndEnabled() const {
    return enabled && !destroyed_ && owner_ && !owner_->MarkedForDestroy() && owner_->ActiveInHierarchy();
}

}  // namespace bt
