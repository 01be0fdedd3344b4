/*
 * Raises standard exceptions from the library's mirror classes. One constant object per kind
 * serves both methods of its mirror: raise() throws a copy of it and what() returns its text. The
 * Named classes derive from the standard ones, so a handler for std::bad_alloc, say, still catches
 * what is thrown.
 */
#include "kqoapi/groups/fnd/fnds_stdexceptiontranslator.h"

namespace OstraneLP {
namespace {

// The standard classes fix their own what() texts; these carry the library's.
class NamedBadException : public std::bad_exception {
public:
    const char* what() const noexcept override { return "bad exception"; }
};

class NamedBadAlloc : public std::bad_alloc {
public:
    const char* what() const noexcept override { return "bad allocation"; }
};

class NamedBadCast : public std::bad_cast {
public:
    const char* what() const noexcept override { return "bad cast"; }
};

class NamedBadTypeid : public std::bad_typeid {
public:
    const char* what() const noexcept override { return "bad typeid"; }
};

// Plain std::exception gets no override here, so its text is whatever the standard library
// supplies.
const std::exception s_exception;
const NamedBadException s_badException;
const NamedBadAlloc s_badAlloc;
const NamedBadCast s_badCast;
const NamedBadTypeid s_badTypeid;

}  // namespace

using Translator = fnds_StdExceptionTranslator;

void Translator::exception::raise() const {
    throw s_exception;
}
const char* Translator::exception::what() const {
    return s_exception.what();
}

void Translator::bad_exception::raise() const {
    throw s_badException;
}
const char* Translator::bad_exception::what() const {
    return s_badException.what();
}

void Translator::bad_alloc::raise() const {
    throw s_badAlloc;
}
const char* Translator::bad_alloc::what() const {
    return s_badAlloc.what();
}

void Translator::bad_cast::raise() const {
    throw s_badCast;
}
const char* Translator::bad_cast::what() const {
    return s_badCast.what();
}

void Translator::bad_typeid::raise() const {
    throw s_badTypeid;
}
const char* Translator::bad_typeid::what() const {
    return s_badTypeid.what();
}

void Translator::throwBadAlloc() {
    // Inside this class bad_alloc names the nested mirror, not std::bad_alloc; its raise() throws
    // a NamedBadAlloc.
    bad_alloc().raise();
}

}  // namespace OstraneLP
