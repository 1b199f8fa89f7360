#pragma once
// Base of every component: a text form, an inspector and an active flag.
#include <string>

namespace Vantor {

class ISerializable {
public:
    virtual std::string Serialize() = 0;
    virtual void Deserialize(const std::string& body) = 0;
    virtual void DisplayOnInspector() = 0;
    virtual ~ISerializable() = default;
};

class BaseComponent : public ISerializable {
public:
    // Components without a text form keep these defaults: empty body, nothing read.
    std::string Serialize() override { return {}; }
    void Deserialize(const std::string&) override {}
    // Inspectors are drawn by the editor; a component without one shows nothing.
    void DisplayOnInspector() override {}

    bool active = true;
};

}  // namespace Vantor
