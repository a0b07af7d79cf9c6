#pragma once
// Every action, for code that builds animations.

#include "actions/Action.h"
#include "actions/ActionManager.h"
#include "actions/CompositeActions.h"
#include "actions/EaseActions.h"
#include "actions/Easing.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
