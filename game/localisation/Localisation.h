// The scene's language holder: works out the device's language index and loads the packaged
// text resource "LocalBase" into shared statics once before its first frame.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/Behaviour.h"

namespace bt::game {

// The languages the text table covers, by index: 0 English, 1 Russian.
inline constexpr int kEnglish = 0;
inline constexpr int kRussian = 1;
// The index of a system language name ("English", "Russian", ...): 1 for "Russian", else 0.
int LanguageIndexOf(std::string_view systemLanguage);
// "English" or "Russian"; English for an index the table does not cover.
std::string_view LanguageName(int language);

class Localisation : public Cloneable<Localisation, Behaviour> {
public:
    enum class State { Automatic = 0, Manual = 1 };
    enum class LangState { Eng = 0 };
    static constexpr const char* kResourceName = "LocalBase";

    static Localisation* local;  // the one created last
    State state = State::Automatic;
    LangState langState = LangState::Eng;
    std::vector<ObjectRef> LandXML;  // set in the scene; read by nothing

    // Manual state: created empty when absent.
    static std::unique_ptr<pugi::xml_document> xmlDocument;
    // The document element of the last "LocalBase" loaded; null before the first good load.
    static pugi::xml_node rootElement;
    static pugi::xml_node rootNode;

    void Awake() override;
    void Start() override;  // IdentLang
    void OnDestroy() override;

    void IdentLang();
    // The device's language index (the system language from the app services).
    int IdentSystemLang() const;
    // Loads "LocalBase" into rootElement and rootNode; the same resource for every index. A
    // missing or malformed resource is logged and the previous document stays.
    void IdentXML(int index);

private:
    static std::unique_ptr<pugi::xml_document> loaded_;  // owns what rootElement points into
};

}  // namespace bt::game
