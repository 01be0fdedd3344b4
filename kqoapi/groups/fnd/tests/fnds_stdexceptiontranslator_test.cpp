/*
 * Checks translation in both directions between standard exceptions and the library's own classes.
 * raise throws the standard kind that matches an object, with the object's message. call runs a
 * function, hands back its result and turns a standard exception that escapes into the library's
 * class for it.
 */
#include "kqoapi/groups/fnd/fnds_stdexceptiontranslator.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace OstraneLP {
namespace {

using Translator = fnds_StdExceptionTranslator;

TEST(FndsStdExceptionTranslator, RaiseThrowsTheStandardKindWithItsMessage) {
    EXPECT_STREQ("bad allocation", Translator::bad_alloc().what());
    try {
        Translator::throwBadAlloc();
    } catch (const std::bad_alloc& error) {
        // Catching by reference keeps the message even if the thrown object is of a class derived
        // from the standard one.
        EXPECT_STREQ("bad allocation", error.what());
    }
    try {
        Translator::bad_cast().raise();
    } catch (const std::bad_cast& error) {
        EXPECT_STREQ("bad cast", error.what());
    }
    try {
        Translator::bad_typeid().raise();
    } catch (const std::bad_typeid& error) {
        EXPECT_STREQ("bad typeid", error.what());
    }
    try {
        Translator::bad_exception().raise();
    } catch (const std::bad_exception& error) {
        EXPECT_STREQ("bad exception", error.what());
    }
    // Only the type is checked here, as there is no fixed message to compare with.
    EXPECT_THROW(Translator::exception().raise(), std::exception);
}

template <class Thrown>
int throwing(int) {
    // The unused int parameter of these functions gives call an argument to pass on.
    throw Thrown();
}

int thrower(int) {
    throw std::runtime_error("x");
}

TEST(FndsStdExceptionTranslator, CallTranslatesEscapingStandardExceptions) {
    EXPECT_EQ(42, Translator::call([](int x) { return x * 2; }, 21));
    EXPECT_THROW(Translator::call(&throwing<std::bad_alloc>, 0), Translator::bad_alloc);
    EXPECT_THROW(Translator::call(&throwing<std::bad_cast>, 0), Translator::bad_cast);
    EXPECT_THROW(Translator::call(&throwing<std::bad_typeid>, 0), Translator::bad_typeid);
    EXPECT_THROW(Translator::call(&throwing<std::bad_exception>, 0), Translator::bad_exception);
    try {
        Translator::call(&thrower, 0);
        ADD_FAILURE() << "no exception";
    } catch (const Translator::bad_alloc&) {
        ADD_FAILURE() << "wrong kind";
    } catch (const Translator::exception& error) {
        // A runtime_error has no class of its own and arrives as the general one. Its text "x" is
        // lost: the message is that of a plain std::exception.
        EXPECT_EQ(std::string(std::exception().what()), error.what());
    }
    // An exception that is not a standard one passes through unchanged.
    EXPECT_THROW(Translator::call(&throwing<int>, 0), int);
}

}  // namespace
}  // namespace OstraneLP
