#pragma once

// Marks objects that ObjectExtension::IsINull can test; it has no operations.
class INulltableCheck {
public:
    virtual ~INulltableCheck() = default;
};
