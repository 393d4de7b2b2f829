// Text files in the five encodings and three line-end styles: one include for the reader,
// the writer and the code-page conversions they use.
#pragma once

#include "core/TextConvert.h"
#include "core/TextEncoding.h"
#include "core/TextFileRead.h"
#include "core/TextFileWrite.h"
