/*
 * Implements the bool, float and int settings on one pattern. Assign stores the value and tells
 * the listeners; SetValue and Toggle go through it and then raise the change flag, while Setup
 * goes through it with the loaded value and then lowers the flag. Save writes when the flag is up
 * and lowers it again, so a value that was merely loaded is not written back.
 */
#include "modules/savevalues/SaveValues.h"

#include "platform/app/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/store/Store.h"

namespace Tessel::Modules::SaveValueSystem {

void BaseSaveValue::Describe(Platform::TypeBuilder<BaseSaveValue>& t) {
    t.Field("itemID", &BaseSaveValue::itemID)
        .Field("itemName", &BaseSaveValue::itemName)
        .Field("itemSprite", &BaseSaveValue::itemSprite);
}

// ---- bool ----------------------------------------------------------------------------

void SaveValueBool::Describe(Platform::TypeBuilder<SaveValueBool>& t) {
    t.Base<BaseSaveValue>().Field("initValue", &SaveValueBool::initValue);
}

void SaveValueBool::Assign(bool value) {
    _currentValue = value;
    // Invoked without comparing to the old value, so listeners also hear of an equal value and of
    // the one loaded by Setup.
    OnValueChanged.Invoke(_currentValue);
}

void SaveValueBool::SetValue(bool value) {
    Assign(value);
    // Raised even when the new value equals the old one, so the next Save writes in that case too.
    _hasChanged = true;
}

void SaveValueBool::Toggle() {
    Assign(!_currentValue);
    _hasChanged = true;
}

void SaveValueBool::Setup() {
    Assign(Platform::Engine::Store().LoadBool(GetStoreKey(), initValue));
    _hasChanged = false;
}

void SaveValueBool::Save() {
    if (!_hasChanged)
        return;
    Platform::Engine::Store().SaveBool(GetStoreKey(), _currentValue);
    _hasChanged = false;
}

// ---- float ---------------------------------------------------------------------------

void SaveValueFloat::Describe(Platform::TypeBuilder<SaveValueFloat>& t) {
    t.Base<BaseSaveValue>()
        .Field("minValue", &SaveValueFloat::minValue)
        .Field("maxValue", &SaveValueFloat::maxValue)
        .Field("initValue", &SaveValueFloat::initValue);
}

void SaveValueFloat::Assign(float value) {
    // Stored, default and newly set values all come through here, so listeners receive the limited
    // value and not the raw input.
    _currentValue = ClampLowerFirst(value, minValue, maxValue);
    OnValueChanged.Invoke(_currentValue);
}

void SaveValueFloat::SetValue(float value) {
    Assign(value);
    _hasChanged = true;
}

void SaveValueFloat::Setup() {
    Assign(Platform::Engine::Store().LoadFloat(GetStoreKey(), initValue));
    // If the stored number had to be limited, the store still holds the old number: with the flag
    // down, Save leaves it there until SetValue is called.
    _hasChanged = false;
}

void SaveValueFloat::Save() {
    if (!_hasChanged)
        return;
    Platform::Engine::Store().SaveFloat(GetStoreKey(), _currentValue);
    _hasChanged = false;
}

// ---- int -----------------------------------------------------------------------------

void SaveValueInt::Describe(Platform::TypeBuilder<SaveValueInt>& t) {
    t.Base<BaseSaveValue>()
        .Field("min", &SaveValueInt::min)
        .Field("max", &SaveValueInt::max)
        .Field("startValue", &SaveValueInt::startValue);
}

void SaveValueInt::Assign(int value) {
    // With min 0 and max 10, a request for 15 is held and announced as 10.
    _currentValue = ClampLowerFirst(value, min, max);
    OnValueChanged.Invoke(_currentValue);
}

void SaveValueInt::SetValue(int value) {
    Assign(value);
    _hasChanged = true;
}

void SaveValueInt::Setup() {
    // startValue stands in when nothing is stored, and it is limited to the range like any other
    // value.
    Assign(Platform::Engine::Store().LoadInt(GetStoreKey(), startValue));
    _hasChanged = false;
}

void SaveValueInt::Save() {
    if (!_hasChanged)
        return;
    Platform::Engine::Store().SaveInt(GetStoreKey(), _currentValue);
    _hasChanged = false;
}

}  // namespace Tessel::Modules::SaveValueSystem
