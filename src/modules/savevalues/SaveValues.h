#pragma once
// The three kinds of saved value. Every assignment, also one that keeps the value, is
// announced through OnValueChanged and marks the value for the next save.

#include <string>

#include "modules/savevalues/BaseSaveValue.h"
#include "platform/event/Event.h"

namespace Tessel::Modules::SaveValueSystem {

class SaveValueBool : public BaseSaveValue {
public:
    static constexpr const char* StoreKeyPrefix = "SaveItemKeyBool";

    bool initValue = true;
    Platform::Event<bool> OnValueChanged;

    bool CurrentValue() const { return _currentValue; }
    void SetValue(bool value);
    void Toggle();

    void Setup() override;
    void Save() override;
    bool HasChanged() const override { return _hasChanged; }
    std::string GetStoreKey() const override { return StoreKeyPrefix + itemID; }

    static void Describe(Platform::TypeBuilder<SaveValueBool>& t);

private:
    void Assign(bool value);

    bool _hasChanged = false;
    bool _currentValue = false;
};

class SaveValueFloat : public BaseSaveValue {
public:
    static constexpr const char* StoreKeyPrefix = "SaveItemKeyFloat";

    float minValue = 0.0f;
    float maxValue = 1.0f;
    float initValue = 1.0f;
    Platform::Event<float> OnValueChanged;

    float MinValue() const { return minValue; }
    float MaxValue() const { return maxValue; }
    float CurrentValue() const { return _currentValue; }
    void SetValue(float value);

    void Setup() override;
    void Save() override;
    bool HasChanged() const override { return _hasChanged; }
    std::string GetStoreKey() const override { return StoreKeyPrefix + itemID; }

    static void Describe(Platform::TypeBuilder<SaveValueFloat>& t);

private:
    void Assign(float value);

    bool _hasChanged = false;
    float _currentValue = 0.0f;
};

class SaveValueInt : public BaseSaveValue {
public:
    static constexpr const char* StoreKeyPrefix = "SaveItemKeyInt";

    int min = 0;
    int max = 10;
    int startValue = 5;
    Platform::Event<int> OnValueChanged;

    int CurrentValue() const { return _currentValue; }
    void SetValue(int value);

    void Setup() override;
    void Save() override;
    bool HasChanged() const override { return _hasChanged; }
    std::string GetStoreKey() const override { return StoreKeyPrefix + itemID; }

    static void Describe(Platform::TypeBuilder<SaveValueInt>& t);

private:
    void Assign(int value);

    bool _hasChanged = false;
    int _currentValue = 0;
};

// The lower bound is tested first, so with bounds the wrong way round every value at or
// above the lower bound ends up at the upper one.
template <typename T>
T ClampLowerFirst(T v, T lower, T upper) {
    if (v < lower)
        return lower;
    if (v > upper)
        return upper;
    return v;
}

}  // namespace Tessel::Modules::SaveValueSystem
