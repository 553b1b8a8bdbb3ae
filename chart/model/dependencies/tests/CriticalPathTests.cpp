#include "chart/model/tasks/tests/TaskTestSupport.h"
