// Everything a vessel module needs from the host.
#pragma once

#include "corvane/animation.h"
#include "corvane/cvapi.h"
#include "corvane/keys.h"
#include "corvane/light.h"
#include "corvane/module.h"
#include "corvane/records.h"
#include "corvane/sketchpad.h"
#include "corvane/types.h"
#include "corvane/vessel.h"
