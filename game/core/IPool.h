#pragma once

// How consumers use a pool service: take an object ready for use, give it back when done.
template <class T>
class IPool {
public:
    virtual ~IPool() = default;
    virtual T* GetObject() = 0;
    virtual void ReleaseObject(T* objectPool) = 0;
};
