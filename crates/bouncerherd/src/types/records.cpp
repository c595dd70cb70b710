/*
 * Emits the JSON record code for each listed type through explicit instantiation definitions,
 * which a program may hold only once per type. A record comes after the records it is made of, as
 * TlsSpec does after IssuerRef.
 */
#include <bouncerherd/types.hpp>

template struct herd::json::Record<bouncerherd::types::Listener>;
template struct herd::json::Record<bouncerherd::types::IssuerRef>;
template struct herd::json::Record<bouncerherd::types::TlsSpec>;
template struct herd::json::Record<bouncerherd::types::RouteSpec>;
template struct herd::json::Record<bouncerherd::types::ResourceList>;
template struct herd::json::Record<bouncerherd::types::ResourceRequirements>;
template struct herd::json::Record<bouncerherd::types::AuthSpec>;
template struct herd::json::Record<bouncerherd::types::SojuBouncerSpec>;
template struct herd::json::Record<bouncerherd::types::Condition>;
template struct herd::json::Record<bouncerherd::types::SojuBouncerStatus>;
template struct herd::json::Record<bouncerherd::types::SojuBouncer>;
