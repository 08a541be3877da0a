#include "model/model_fixture.h"
