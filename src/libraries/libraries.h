#pragma once

#include <QtGlobal>

#include <memory>
#include <typeindex>
#include <vector>

namespace kovalt {

/// Owns the libraries and pools that the whole program shares; GetRationLibs, GetGLJLib and their like forward to it.
/// A program's main or a test creates one after the Settings and destroys it after the last project. A newer one hides
/// an older one for as long as it lives.
class Libraries
{
public:
    Libraries();
    ~Libraries();
    Q_DISABLE_COPY_MOVE(Libraries)

    /// Throws Error when there is none.
    static Libraries& Current();

    /// The one object of its class, made and opened on the first call. If opening fails or throws, it stays closed.
    template <typename Module, typename Opener>
    Module& Shared(Opener open)
    {
        if (Module* existing = Find<Module>())
            return *existing;
        const auto module = std::make_shared<Module>();
        m_modules.push_back({typeid(Module), module});
        open(*module);
        return *module;
    }
    template <typename Module>
    Module& Shared()
    {
        return Shared<Module>([](Module&) {});
    }
    /// Null until somebody has asked for it.
    template <typename Module>
    Module* Find() const
    {
        return static_cast<Module*>(FindModule(typeid(Module)));
    }

private:
    struct Entry
    {
        std::type_index type;
        std::shared_ptr<void> module;
    };

    void* FindModule(std::type_index type) const;

    Libraries* m_previous;
    std::vector<Entry> m_modules;
};

} // namespace kovalt
