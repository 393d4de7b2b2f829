// Bitwise operators for an enum class whose values are flags. An enum opts in with
//     template <> struct EnableEnumFlags<MyFlags> : std::true_type {};
// and then combines values with | and tests them with HasFlag; other enums are untouched.
#pragma once

#include <type_traits>

template <typename E>
struct EnableEnumFlags : std::false_type
{
};

template <typename E, typename = std::enable_if_t<EnableEnumFlags<E>::value>>
constexpr E operator|(E a, E b) noexcept
{
    using U = std::underlying_type_t<E>;
    return static_cast<E>(static_cast<U>(a) | static_cast<U>(b));
}

template <typename E, typename = std::enable_if_t<EnableEnumFlags<E>::value>>
constexpr E& operator|=(E& a, E b) noexcept
{
    return a = a | b;
}

// true when every bit of flag is set in flags.
template <typename E, typename = std::enable_if_t<EnableEnumFlags<E>::value>>
constexpr bool HasFlag(E flags, E flag) noexcept
{
    using U = std::underlying_type_t<E>;
    return (static_cast<U>(flags) & static_cast<U>(flag)) == static_cast<U>(flag);
}
