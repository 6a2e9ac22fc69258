// Language choice and the shared "LocalBase" document. The statics outlive scene reloads, as
// the last loaded table is kept for the rest of the run.
#include "game/localisation/Localisation.h"

#include "engine/platform/App.h"
#include "game/localisation/XmlTextLookup.h"

namespace bt::game {

Localisation* Localisation::local = nullptr;
std::unique_ptr<pugi::xml_document> Localisation::xmlDocument;
pugi::xml_node Localisation::rootElement;
pugi::xml_node Localisation::rootNode;
std::unique_ptr<pugi::xml_document> Localisation::loaded_;

int LanguageIndexOf(std::string_view systemLanguage) { return systemLanguage == "Russian" ? kRussian : kEnglish; }

std::string_view LanguageName(int language) { return language == kRussian ? "Russian" : "English"; }

void Localisation::Awake() { local = this; }

void Localisation::OnDestroy() {
    if (local == this) local = nullptr;
}

void Localisation::Start() { IdentLang(); }

void Localisation::IdentLang() {
    int language = kEnglish;
    if (state == State::Automatic) {
        language = IdentSystemLang();
    } else if (!xmlDocument) {
        xmlDocument = std::make_unique<pugi::xml_document>();
    }
    IdentXML(language);
}

int Localisation::IdentSystemLang() const {
    return scene().HasApp() ? LanguageIndexOf(app().Services().SystemLanguage()) : kEnglish;
}

void Localisation::IdentXML(int /*index*/) {
    if (!scene().HasApp()) return;
    auto text = app().Services().LoadTextResource(kResourceName);
    if (!text) return;  // the services logged what was missing
    ParsedTextTable parsed = ParseTextTable(*text, std::string("text resource \"") + kResourceName + "\"");
    if (!parsed.document) {
        log().Error(parsed.error);
        return;
    }
    loaded_ = std::move(parsed.document);
    rootElement = loaded_->document_element();
    rootNode = rootElement;
}

}  // namespace bt::game
