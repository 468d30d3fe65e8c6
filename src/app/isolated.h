#pragma once
// A name from a file or a form, shown inside a sentence of the program's own.

#include <QString>

namespace texts {

// The name as a sentence shows it: between U+2068 FIRST STRONG ISOLATE and U+2069 POP
// DIRECTIONAL ISOLATE. A name may hold bidirectional controls (a right-to-left override, say)
// that would otherwise turn the words after it around; inside an isolate they reach no further
// than the name, which takes its own direction from its first strong letter.
//
// The isolate ends where the name ends, whatever the name holds: a PDI in the name that closes
// no isolate the name opened itself is left out (it would end the isolate early, and what
// follows it would reach the sentence), and the isolates the name opens and never closes are
// closed before the final PDI (else that PDI would close one of them, and the sentence would
// stay inside the name's isolate). Embeddings and overrides (U+202A..U+202E) need nothing: a PDI
// ends every one opened since its isolate began. A paragraph break ends every isolate in its
// paragraph, so each line of a name is isolated on its own.
//
// Only what is shown changes: the stored name keeps every character it has.
QString isolated(const QString& name);

} // namespace texts
