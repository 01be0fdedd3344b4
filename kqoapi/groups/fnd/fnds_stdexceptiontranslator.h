#pragma once

#include <exception>
#include <new>
#include <typeinfo>
#include <utility>

namespace OstraneLP {

// The library's own mirrors of the five standard exceptions, a way to raise
// the standard ones from them, and a call wrapper that turns escaping standard
// exceptions into the mirrors.
class fnds_StdExceptionTranslator {
public:
    class exception {
    public:
        virtual ~exception() = default;
        // Throws the standard exception of the same kind.
        [[noreturn]] virtual void raise() const;
        virtual const char* what() const;
    };

    class bad_exception : public exception {
    public:
        [[noreturn]] void raise() const override;
        const char* what() const override;
    };

    class bad_alloc : public exception {
    public:
        [[noreturn]] void raise() const override;
        const char* what() const override;
    };

    class bad_cast : public exception {
    public:
        [[noreturn]] void raise() const override;
        const char* what() const override;
    };

    class bad_typeid : public exception {
    public:
        [[noreturn]] void raise() const override;
        const char* what() const override;
    };

    // The caller sees a std::bad_alloc whose message is "bad allocation".
    [[noreturn]] static void throwBadAlloc();

    template <class Function, class Argument>
    static decltype(auto) call(Function&& function, Argument&& argument) {
        try {
            return std::forward<Function>(function)(std::forward<Argument>(argument));
        } catch (const std::bad_exception&) {
            throw bad_exception();
        } catch (const std::bad_alloc&) {
            throw bad_alloc();
        } catch (const std::bad_cast&) {
            throw bad_cast();
        } catch (const std::bad_typeid&) {
            throw bad_typeid();
        } catch (const std::exception&) {
            throw exception();
        }
    }
};

}  // namespace OstraneLP
