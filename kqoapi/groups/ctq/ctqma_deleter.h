#pragma once

namespace OstraneLP {

// Disposes of objects of TYPE in whatever way they were obtained.
template <class TYPE>
class ctqma_Deleter {
public:
    virtual ~ctqma_Deleter() = default;
    virtual void deleteObject(TYPE* object) = 0;
};

}  // namespace OstraneLP
