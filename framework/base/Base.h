// The framework's base layer in one include: strings, run-time classes, exceptions,
// files, times, synchronisation, threads and resources.
#pragma once

#include "framework/base/AfxBase.h"
#include "framework/base/Exception.h"
#include "framework/base/File.h"
#include "framework/base/FileFind.h"
#include "framework/base/Handle.h"
#include "framework/base/Object.h"
#include "framework/base/Resources.h"
#include "framework/base/String.h"
#include "framework/base/Sync.h"
#include "framework/base/Thread.h"
#include "framework/base/Time.h"
